// Execute on the initialization page with compiled initialization code, on the Gauss data.
#include <QAction>
#include <QCheckBox>
#include <QDialog>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/init_page.h"
#include "fit/pages/parameter_rows.h"
#include "page_fixture.h"
#include "platform/ini_file.h"

namespace kavolt::fit::ui {
namespace {

class InitExecute : public FitterPageTest {
 protected:
  void OpenStart() {
    test::WriteFile("user/FitFunc/Start.fdf",
                    "[GENERAL INFORMATION]\nFunction Name=Start\nNumber Of Parameters=2\n"
                    "Function Form=Expression\nNumber Of Independent Variables=1\n"
                    "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b\n"
                    "Initial Values=1(V),2(V)\n[FORMULA]\na*x+b\n"
                    "[Parameters Initialization]\na = 9; b = y[0];\n"
                    "[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=\n");
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Start", "Start");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
    Run(kGaussData);
    Run("zave.func$ = Start; zave.y1$ = S_B; zave.x1$ = S_A; zave.control(Init)");
    Settle();
    ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  }

  static void SetCode(const QString& code) {
    Control<QPlainTextEdit>(kInitCodeEdit)->setPlainText(code);
    Settle();
  }
};

// The compiled code runs and the rows show what it set; code that does not compile says so in the
// status line and changes nothing.
TEST_F(InitExecute, RunsTheCompiledCodeAndReportsWhatFails) {
  // Nothing is asked on the way.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      for (QLabel* label : modal->findChildren<QLabel*>())
        ADD_FAILURE() << label->text().toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  });
  watch.start();
  OpenStart();
  ASSERT_TRUE(Control<QCheckBox>(kUseCInitBox)->isChecked());
  Control<QCheckBox>(kAutomaticInitBox)
      ->setChecked(false);  // not automatic: Execute runs the code itself
  Click(kExecuteButton);
  EXPECT_EQ(Text(kStatusLine), "Compiled successfully.");
  EXPECT_EQ(Text(kValueEdit), "9");
  EXPECT_EQ(Number("zave.p2"), Number("S_B[1]"));

  Type(kValueEdit, "4");
  SetCode("a = ;");
  Click(kExecuteButton);
  EXPECT_EQ(Text(kStatusLine), "Error during compilation");
  EXPECT_EQ(Number("zave.p1"), 4);  // the typed value was taken, and nothing ran after it

  // Saved, the function is not offered for saving when the core lets the fitter go.
  MenuItem(WindowCommand::Save)->trigger();
  Settle();
}

// Escape in the code leaves it as typed and the page open; Execute then takes it.
TEST_F(InitExecute, EscapeInTheCodeKeepsWhatIsTyped) {
  OpenStart();
  Control<QCheckBox>(kAutomaticInitBox)->setChecked(false);
  SetCode("a = 7; b = 3;");
  QTest::keyClick(Control(kInitCodeEdit), Qt::Key_Escape);
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  EXPECT_EQ(Control<QPlainTextEdit>(kInitCodeEdit)->toPlainText(), "a = 7; b = 3;");
  Click(kExecuteButton);
  EXPECT_EQ(Text(kStatusLine), "Compiled successfully.");
  EXPECT_EQ(Number("zave.p1"), 7);
  MenuItem(WindowCommand::Save)->trigger();
  Settle();
}

}  // namespace
}  // namespace kavolt::fit::ui
