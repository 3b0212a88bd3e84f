// The fitter's "Attention!" dialog without its window: the message, its buttons and what a press
// answers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::fit {

inline constexpr char kAttentionCaption[] = "Attention!";

// The dialog's controls: the message, then one button after another.
enum class MessageControl : int { Text = 2101, FirstButton = 2102 };

// The templates for one, two and three buttons.
enum class MessageTemplate : int { OneButton = 23401, TwoButtons = 23399, ThreeButtons = 23398 };

// The fitter's string of the button that answers none.
inline constexpr int kCancelStringId = 23654;
inline constexpr char kCancelText[] = "Cancel";
inline constexpr char kOkText[] = "OK";

struct MessageDialog {
  std::string text;
  std::vector<std::string> buttons;  // the first is the default
  // Escape and the close box answer none; otherwise only a button ends the dialog.
  bool closable = true;

  // The template of so many buttons; none for more than three, which get a row of their own.
  std::optional<MessageTemplate> Template() const;
};

// Formats `format` as the C library would, with as many of the arguments as are given counted
// from the first: the third given means three, else the second two, and so on. The arguments are
// texts for %s, a missing one empty. The result has any length.
std::string FormatMessage(std::string_view format, const std::array<const char*, 3>& arguments);

// A message of the fitter's own: `count` buttons (one to three) with the captions given, a missing
// one empty, and the text formatted from `format`. None for another count.
std::optional<MessageDialog> FitterMessage(int count, std::string_view format,
                                           const std::array<const char*, 3>& arguments,
                                           const std::array<const char*, 3>& captions);

// A question: the buttons given and then Cancel.
MessageDialog Question(std::string text, const std::vector<std::string_view>& buttons);
// A plain message with its one button.
MessageDialog Notice(std::string text);

// What a question answers when the button of that number (from 1) is pressed: the index of one of
// the given buttons, or none for Cancel.
std::optional<int> AnswerOf(const MessageDialog& question, int pressed);

}  // namespace kavolt::fit
