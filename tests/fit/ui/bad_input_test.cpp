// What scripts do behind the fitter's back while its windows are open: the windows say so or keep
// what they had, and never fall over.
#include <QDialog>
#include <QListWidget>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/session_page.h"
#include "fit/pages/wizard_dialog.h"
#include "page_fixture.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/list_control.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class BadInputTest : public FitterPageTest {
 protected:
  // The fitter's own notices come in its modal dialog: each is counted and closed with Enter.
  BadInputTest() {
    closer_.setInterval(10);
    QObject::connect(&closer_, &QTimer::timeout, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        ++notices;
        QTest::keyClick(dialog, Qt::Key_Return);
      }
    });
    closer_.start();
  }

  int notices = 0;

  static QDialog* Wizard() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "wizardParamDialog" && widget->isVisible())
        return static_cast<QDialog*>(widget);
    return nullptr;
  }

 private:
  QTimer closer_;

 protected:
  static void PressInWizard(int id) {
    QTest::mouseClick(Wizard()->findChild<QPushButton*>(QString("c%1").arg(id)), Qt::LeftButton);
    Settle();
  }
};

TEST_F(BadInputTest, ADatasetDeletedDuringTheSessionStopsNoWindow) {
  OpenWithData();
  ASSERT_NE(Control(kRowScrollBar + 1), nullptr);
  test::ScriptedMessenger messages;
  Run("del S_B");
  Click(kIterationsButton);
  Settle();
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(messages.asked.empty());  // the datasets are said to be invalid

  MenuItem(PageCommand::Datasets)->trigger();
  Settle();
  Run("del S_A");
  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  EXPECT_NE(Window(), nullptr);
  EXPECT_GT(notices, 0);  // there is nothing to fit
}

TEST_F(BadInputTest, AFunctionReboundDuringTheSessionShowsItsOwnParameters) {
  OpenWithData();
  ASSERT_NE(Control(kRowScrollBar + 1), nullptr);
  Run("zave.func$ = Line; zave.updatedialog()");
  Settle();
  Click(kOneIterationButton);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Number("zave.npara"), 2);

  Run("zave.parameters()");
  Settle();
  ASSERT_NE(Wizard(), nullptr);
  auto* list =
      Wizard()->findChild<platform::ui::ListControl*>(platform::ui::ControlName(kWizardList));
  EXPECT_EQ(list->Model().RowCount(), 2);
  Run("zave.func$ = Gauss; zave.updateparams()");
  Settle();
  EXPECT_EQ(list->Model().RowCount(), 4);
  PressInWizard(kWizardOneIteration);
  PressInWizard(platform::forms::kOk);
  EXPECT_EQ(Wizard(), nullptr);
}

TEST_F(BadInputTest, ADatasetDeletedUnderTheWizardIsNoFit) {
  Run(kGaussData);
  Run("zave.parameters()");
  Settle();
  ASSERT_NE(Wizard(), nullptr);
  Run("del S_B");
  test::ScriptedMessenger messages;
  PressInWizard(kWizardIterations);
  ASSERT_FALSE(messages.asked.empty());
  EXPECT_EQ(messages.asked.back().text, "No data set selceted");
  QTest::keyClick(Wizard(), Qt::Key_Escape);  // Cancel
  Settle();
  EXPECT_EQ(Wizard(), nullptr);
}

}  // namespace
}  // namespace kavolt::fit::ui
