// Every button of every template runs its command once per press, with the mouse, Space and
// Enter, and no move of the focus runs it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <vector>

#include "platform/ui/form_binder.h"
#include "templates/every_template.h"

namespace kavolt::test {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
using forms::Notification;

// Takes down every notice and acts on none, so that what arrives is the binder's alone.
class Recorder : public forms::Presenter {
 public:
  void OnCommand(int id, Notification notification) override {
    notices.push_back({id, notification});
  }
  int Presses(int id) const {
    int count = 0;
    for (const auto& notice : notices)
      count += notice.id == id && notice.what == Notification::Clicked;
    return count;
  }
  int AllPresses() const {
    int count = 0;
    for (const auto& notice : notices) count += notice.what == Notification::Clicked;
    return count;
  }
  bool FocusNoticeOf(int id) const {
    for (const auto& notice : notices) {
      if (notice.id == id &&
          (notice.what == Notification::FocusGained || notice.what == Notification::FocusLost))
        return true;
    }
    return false;
  }
  struct Notice {
    int id;
    Notification what;
  };
  std::vector<Notice> notices;
};

bool IsPressed(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::ThreeStateBox:
    case ControlKind::RadioButton:
      return true;
    default:
      return false;
  }
}

// A custom control is its component's own widget; a plain one stands in for it here.
void StandInForCustomControls(const forms::DialogTemplate& dialog) {
  for (const auto& control : dialog.controls) {
    if (control.kind == ControlKind::Custom) {
      platform::ui::RegisterControlFactory(
          control.className,
          [](const forms::ControlTemplate&, QWidget* parent) { return new QWidget(parent); });
    }
  }
}

class Shown {
 public:
  explicit Shown(const forms::DialogTemplate& dialog) : dialog_(dialog, form_, recorder_) {
    dialog_.Open();
    dialog_.activateWindow();
    QApplication::processEvents();
  }
  QWidget* Usable(const forms::ControlTemplate& control) {
    QWidget* widget = dialog_.Panel().Control(control.id);
    return widget != nullptr && widget->isVisible() && widget->isEnabled() ? widget : nullptr;
  }
  QLineEdit* FirstLineEdit() {
    for (const auto& control : dialog_.Panel().Template().controls) {
      if (auto* edit = qobject_cast<QLineEdit*>(Usable(control))) return edit;
    }
    return nullptr;
  }
  void Focus(QWidget& widget) {
    widget.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  Recorder& Notices() { return recorder_; }
  QDialog& Window() { return dialog_; }

 private:
  forms::Form form_;
  Recorder recorder_;
  platform::ui::FormDialog dialog_;
};

TEST(EveryTemplate, APressRunsItsCommandOnce) {
  for (const auto& [name, dialog] : EveryTemplate()) {
    SCOPED_TRACE(std::string(name));
    StandInForCustomControls(dialog);
    Shown shown(dialog);
    for (const auto& control : dialog.controls) {
      QWidget* widget = IsPressed(control.kind) ? shown.Usable(control) : nullptr;
      if (widget == nullptr) continue;
      SCOPED_TRACE(control.id);
      auto& notices = shown.Notices();

      notices.notices.clear();
      QTest::mouseClick(widget, Qt::LeftButton);
      EXPECT_EQ(notices.Presses(control.id), 1) << "with the mouse";
      EXPECT_EQ(notices.AllPresses(), 1) << "with the mouse";

      shown.Focus(*widget);
      notices.notices.clear();
      QTest::keyClick(widget, Qt::Key_Space);
      EXPECT_EQ(notices.Presses(control.id), 1) << "with Space";
      EXPECT_EQ(notices.AllPresses(), 1) << "with Space";

      // The focus goes elsewhere and comes back, as when a dialog that a press opened closes.
      notices.notices.clear();
      if (QLineEdit* edit = shown.FirstLineEdit()) shown.Focus(*edit);
      shown.Focus(*widget);
      EXPECT_EQ(notices.AllPresses(), 0) << "on a move of the focus";
      EXPECT_FALSE(notices.FocusNoticeOf(control.id));
    }
  }
}

TEST(EveryTemplate, EnterPressesTheDefaultButtonOnce) {
  for (const auto& [name, dialog] : EveryTemplate()) {
    SCOPED_TRACE(std::string(name));
    const forms::ControlTemplate* preferred = nullptr;
    for (const auto& control : dialog.controls)
      if (control.kind == ControlKind::DefaultButton) preferred = &control;
    if (preferred == nullptr) continue;
    StandInForCustomControls(dialog);
    Shown shown(dialog);
    QLineEdit* edit = shown.FirstLineEdit();
    if (edit == nullptr || shown.Usable(*preferred) == nullptr) continue;
    shown.Focus(*edit);
    shown.Notices().notices.clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(shown.Notices().Presses(preferred->id), 1);
    EXPECT_EQ(shown.Notices().AllPresses(), 1);
  }
}

}  // namespace
}  // namespace kavolt::test
