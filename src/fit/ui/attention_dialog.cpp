#include "fit/ui/attention_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "fit/ui/fitter_window.h"
#include "platform/ui/accessible_role.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"

namespace kavolt::fit::ui {

using platform::ui::ToQString;

namespace {

constexpr int kTextWidth = 320;
constexpr int kMinimumTextHeight = 40;
constexpr int kMaximumTextHeight = 360;

using platform::ui::ControlName;

int ButtonId(std::size_t index) {
  return static_cast<int>(MessageControl::FirstButton) + static_cast<int>(index);
}

// Ends only through a button unless the message may be closed otherwise.
class AttentionWindow : public QDialog {
 public:
  AttentionWindow(QWidget* parent, bool closable) : QDialog(parent), closable_(closable) {
    platform::ui::SetAccessibleRole(*this, QAccessible::AlertMessage);  // as a message box is
  }

  void reject() override {
    if (closable_) QDialog::reject();
  }

 protected:
  // F1 asks for the help of the fitter's page, as it does in the page itself.
  void keyPressEvent(QKeyEvent* event) override {
    auto* fitter =
        parentWidget() != nullptr ? dynamic_cast<FitterWindow*>(parentWidget()->window()) : nullptr;
    if (event->key() != Qt::Key_F1 || fitter == nullptr) return QDialog::keyPressEvent(event);
    fitter->ShowPageHelp();
    event->accept();
  }

 private:
  bool closable_;
};

}  // namespace

int RunMessageDialog(QWidget* parent, const MessageDialog& message) {
  AttentionWindow dialog(parent, message.closable);
  dialog.setWindowTitle(kAttentionCaption);
  dialog.setObjectName(QStringLiteral("d%1").arg(
      static_cast<int>(message.Template().value_or(MessageTemplate::ThreeButtons))));
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // A static text, but one that breaks a long word and scrolls a message of any length.
  auto* text = new QTextEdit(&dialog);
  text->setObjectName(ControlName(static_cast<int>(MessageControl::Text)));
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text->viewport()->setAutoFillBackground(false);
  text->setPlainText(ToQString(message.text));
  text->selectAll();
  text->setAlignment(Qt::AlignCenter);
  text->moveCursor(QTextCursor::Start);
  text->setFixedWidth(kTextWidth);
  // The viewport has no width of its own until the dialog is laid out: the text is measured at
  // the width that it will have then.
  text->document()->setTextWidth(kTextWidth - 2 * text->frameWidth());
  const int height = static_cast<int>(text->document()->size().height()) + 2 * text->frameWidth();
  text->setFixedHeight(std::clamp(height, kMinimumTextHeight, kMaximumTextHeight));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* first = nullptr;
  for (std::size_t i = 0; i < message.buttons.size(); ++i) {
    auto* button = new QPushButton(ToQString(message.buttons[i]), &dialog);
    button->setObjectName(ControlName(ButtonId(i)));
    const int pressed = static_cast<int>(i) + 1;
    QObject::connect(button, &QPushButton::clicked, &dialog,
                     [&dialog, pressed] { dialog.done(pressed); });
    buttons->addWidget(button);
    if (first == nullptr) first = button;
  }
  buttons->addStretch();

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(text, 1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  if (first != nullptr) {
    first->setDefault(true);
    first->setFocus();
  }
  // Closing the dialog otherwise presses no button.
  const int result = dialog.exec();
  // The keys go back to the window that asked, not to whichever window the window manager picks.
  if (parent != nullptr && parent->window()->isVisible()) parent->window()->activateWindow();
  return result == QDialog::Rejected ? 0 : result;
}

int ShowFitterMessageDialog(QWidget* parent, int count, std::string_view format,
                            const std::array<const char*, 3>& arguments,
                            const std::array<const char*, 3>& captions) {
  const std::optional<MessageDialog> dialog = FitterMessage(count, format, arguments, captions);
  return dialog ? RunMessageDialog(parent, *dialog) : count;
}

std::optional<int> AskAttention(QWidget* parent, std::string question,
                                const std::vector<std::string_view>& buttons) {
  const MessageDialog dialog = Question(std::move(question), buttons);
  return AnswerOf(dialog, RunMessageDialog(parent, dialog));
}

void InformAttention(QWidget* parent, std::string message) {
  RunMessageDialog(parent, Notice(std::move(message)));
}

}  // namespace kavolt::fit::ui
