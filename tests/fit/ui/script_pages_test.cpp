// The pages of the function's scripts in the fitter's window.
#include <QCheckBox>

#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

// Ending the fitter offers to save the edited function; the edits are discarded.
void DeclineSaving(int tries = 500) {
  QTimer::singleShot(20, [tries] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text().remove('&') != "Discard All") continue;
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    if (tries > 0) DeclineSaving(tries - 1);
  });
}

class ScriptPagesTest : public FitterPageTest {
 protected:
  ~ScriptPagesTest() override { DeclineSaving(); }

  void Show(int page) {
    Window()->findChild<QAction*>(QString("m%1").arg(page))->trigger();
    Settle();
  }
  static void TypeScript(int id, const QString& text) {
    auto* edit = Control<QPlainTextEdit>(id);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

TEST_F(ScriptPagesTest, AScriptIsStoredOnlyWhenTypedAndTheSwitchesFollowTheBoxes) {
  OpenWithData();
  Show(1015);
  ASSERT_EQ(OpenPage(), 1015);
  TypeScript(1017, "type before");
  platform::ui::SaveScreenshot(*Window(), "fitter-before-fit");
  Show(914);
  ASSERT_EQ(OpenPage(), 914);
  platform::ui::SaveScreenshot(*Window(), "fitter-after-fit");
  Control<QCheckBox>(1201)->click();
  const bool generated = Control<QCheckBox>(1201)->isChecked();
  Show(1015);
  EXPECT_EQ(Text(1017), "type before");
  Show(914);
  EXPECT_EQ(Control<QCheckBox>(1201)->isChecked(), generated);
}

}  // namespace
}  // namespace kavolt::fit::ui
