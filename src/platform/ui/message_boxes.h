// Messages and questions as modal message boxes, for a process that has windows.
#pragma once

#include <QString>
#include <optional>
#include <span>
#include <string_view>

#include "platform/messages.h"

class QLineEdit;
class QWidget;

namespace kavolt::platform::ui {

// A box with one button per answer (OK alone when there are none), the first the default unless
// another is named. Escape, or the close box, answers Cancel, which is none.
class MessageBoxMessenger : public Messenger {
 public:
  explicit MessageBoxMessenger(QString defaultCaption)
      : defaultCaption_(std::move(defaultCaption)) {}

  std::optional<int> Ask(std::string_view text, std::span<const std::string_view> answers) override;
  std::optional<int> AskCaptioned(std::string_view caption, std::string_view text,
                                  std::span<const std::string_view> answers) override;
  std::optional<int> AskWithDefault(std::string_view caption, std::string_view text,
                                    std::span<const std::string_view> answers,
                                    std::size_t defaultAnswer) override;
  void Notify(Gravity gravity, std::string_view caption, std::string_view text) override;

 private:
  std::optional<int> Show(std::string_view caption, std::string_view text,
                          std::span<const std::string_view> answers,
                          std::optional<std::size_t> defaultAnswer);

  QString defaultCaption_;
};

// Installs message boxes as the process's messenger for the life of the object.
class MessageBoxScope {
 public:
  explicit MessageBoxScope(QString defaultCaption);
  MessageBoxScope(const MessageBoxScope&) = delete;
  MessageBoxScope& operator=(const MessageBoxScope&) = delete;
  ~MessageBoxScope();

 private:
  MessageBoxMessenger messenger_;
  Messenger* previous_;
};

// The warning sound.
void Beep();

// A QLineEdit cuts what it is given at 32767 characters; ours hold a text of any length, and the
// forms' typing limits bind typing only.
void HoldAnyLength(QLineEdit& edit);

}  // namespace kavolt::platform::ui
