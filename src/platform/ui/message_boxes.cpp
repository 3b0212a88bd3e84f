#include "platform/ui/message_boxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <limits>
#include <vector>

#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::platform::ui {

void HoldAnyLength(QLineEdit& edit) { edit.setMaxLength(std::numeric_limits<int>::max()); }

std::optional<int> MessageBoxMessenger::Ask(std::string_view text,
                                            std::span<const std::string_view> answers) {
  return AskCaptioned({}, text, answers);
}

std::optional<int> MessageBoxMessenger::AskCaptioned(std::string_view caption,
                                                     std::string_view text,
                                                     std::span<const std::string_view> answers) {
  return Show(caption, text, answers, std::nullopt);
}

std::optional<int> MessageBoxMessenger::AskWithDefault(std::string_view caption,
                                                       std::string_view text,
                                                       std::span<const std::string_view> answers,
                                                       std::size_t defaultAnswer) {
  return Show(caption, text, answers, defaultAnswer);
}

std::optional<int> MessageBoxMessenger::Show(std::string_view caption, std::string_view text,
                                             std::span<const std::string_view> answers,
                                             std::optional<std::size_t> defaultAnswer) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(caption.empty() ? defaultCaption_ : ToQString(caption));
  box.setText(ToQString(text));
  box.setIcon(answers.empty() ? QMessageBox::Information : QMessageBox::Question);
  std::vector<QPushButton*> buttons;
  for (std::string_view answer : answers) {
    buttons.push_back(box.addButton(ToQString(answer), QMessageBox::AcceptRole));
  }
  if (defaultAnswer && *defaultAnswer < buttons.size())
    box.setDefaultButton(buttons[*defaultAnswer]);
  if (answers.empty()) {
    box.addButton(QMessageBox::Ok);
  } else {
    // Escape and the close box press this button, which is not shown: they answer Cancel.
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->hide();
    box.setEscapeButton(cancel);
  }
  RegisterForScreenshot(box, "message");
  box.exec();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (box.clickedButton() == buttons[index]) return static_cast<int>(index);
  }
  return std::nullopt;
}

// A notice stands on its own, owned by no window, with the icon of its gravity.
void MessageBoxMessenger::Notify(Gravity gravity, std::string_view caption, std::string_view text) {
  constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                          QMessageBox::Critical};
  QMessageBox box(kIcons[static_cast<int>(gravity)],
                  caption.empty() ? defaultCaption_ : ToQString(caption), ToQString(text),
                  QMessageBox::Ok);
  RegisterForScreenshot(box, "notice");
  box.exec();
}

MessageBoxScope::MessageBoxScope(QString defaultCaption)
    : messenger_(std::move(defaultCaption)), previous_(SetMessenger(&messenger_)) {}

MessageBoxScope::~MessageBoxScope() { SetMessenger(previous_); }

void Beep() { QApplication::beep(); }

}  // namespace kavolt::platform::ui
