// Messages and questions from code that has no windows of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kavolt::platform {

// How grave a notice is; a messenger with windows shows it by the box's icon.
enum class Gravity { Information, Warning, Error };

class Messenger {
 public:
  virtual ~Messenger() = default;

  // The index of the answer chosen; none for Cancel. A plain message offers no answers.
  virtual std::optional<int> Ask(std::string_view text,
                                 std::span<const std::string_view> answers) = 0;

  // The same with the caption of the window that asks; a messenger without windows ignores it.
  virtual std::optional<int> AskCaptioned(std::string_view caption, std::string_view text,
                                          std::span<const std::string_view> answers) {
    static_cast<void>(caption);
    return Ask(text, answers);
  }

  // The same where Enter gives the answer `defaultAnswer`, not the first: a question that loses
  // data takes the answer that keeps it. A messenger without windows ignores it.
  virtual std::optional<int> AskWithDefault(std::string_view caption, std::string_view text,
                                            std::span<const std::string_view> answers,
                                            std::size_t defaultAnswer) {
    static_cast<void>(defaultAnswer);
    return AskCaptioned(caption, text, answers);
  }

  // A notice that only OK answers, under a caption of its own; a messenger without windows
  // gives it as a plain message.
  virtual void Notify(Gravity gravity, std::string_view caption, std::string_view text) {
    static_cast<void>(gravity);
    AskCaptioned(caption, text, {});
  }
};

// Installs the process's messenger and returns the previous one. With none, texts go to stderr
// and every question is answered with Cancel.
Messenger* SetMessenger(Messenger* messenger);

// The answers of a question that Yes or No settles: 0 is Yes, 1 is No, and none is Cancel.
inline constexpr std::string_view kYesNo[] = {"Yes", "No"};

void ShowMessage(std::string_view text);
void ShowNotice(Gravity gravity, std::string_view caption, std::string_view text);
std::optional<int> AskUser(std::string_view text, std::span<const std::string_view> answers);
std::optional<int> AskUser(std::string_view caption, std::string_view text,
                           std::span<const std::string_view> answers);
std::optional<int> AskUser(std::string_view caption, std::string_view text,
                           std::span<const std::string_view> answers, std::size_t defaultAnswer);

}  // namespace kavolt::platform
