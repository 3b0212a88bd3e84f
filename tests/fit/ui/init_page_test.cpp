#include "fit/pages/init_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "fit/pages/definition_page.h"
#include "fit/pages/fitter_commands.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/select_function_page.h"
#include "fitter_ui_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

using testing::HasSubstr;

class InitPage : public FitterUiTest {
 protected:
  // A function of the user's with a constant, in a category of its own.
  void DefineWithConstant() {
    test::WriteFile("user/FitFunc/Decay.fdf",
                    "[GENERAL INFORMATION]\nFunction Name=Decay\nNumber Of Parameters=2\n"
                    "Function Form=Expression\nNumber Of Independent Variables=1\n"
                    "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b\n"
                    "Initial Values=1.5(V),2(F)\n[FORMULA]\na*exp(-b*x/k)\n"
                    "[CONSTANTS]\nk=2\n[INDEPENDENT VARIABLES]\nx=\n"
                    "[DEPENDENT VARIABLES]\ny=\n");
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Decay", "Decay");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
  }

  static void SetText(int id, const QString& text) {
    if (auto* plain = Control<QPlainTextEdit>(id)) {
      plain->setPlainText(text);
    } else if (auto* line = Control<QLineEdit>(id)) {
      line->selectAll();
      QTest::keyClicks(line, text);
      if (text.isEmpty()) QTest::keyClick(line, Qt::Key_Delete);
    }
    Settle();
  }
};

TEST_F(InitPage, ShowsTheInitialValuesAndStoresWhatIsTyped) {
  DefineWithConstant();
  Run("zave.func$ = Decay; zave.control(Init)");
  ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  EXPECT_EQ(Control<QLineEdit>(kValueEdit)->text(), "1.5");
  EXPECT_TRUE(Control<QCheckBox>(kVaryBox)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(kVaryBox + 1)->isChecked());
  EXPECT_FALSE(Control(kValueEdit + 2)->isVisible());
  platform::ui::SaveScreenshot(*Window(), "fitter-parameter-initializations");

  SetText(kValueEdit + 1, "0.50");
  Click(PageCommand::SelectFunction);
  EXPECT_EQ(Number("zave.p2"), 0.5);
  ASSERT_EQ(OpenPage(), PageCommand::SelectFunction);
  Click(PageCommand::Initialization);
  EXPECT_EQ(Control<QLineEdit>(kValueEdit + 1)->text(), "0.50");  // kept as typed
}

TEST_F(InitPage, AnEmptiedConstantsBoxEmptiesTheConstants) {
  DefineWithConstant();
  Run("zave.func$ = Decay; zave.control(Init)");
  ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  SetText(kConstantsEdit, "");
  Click(PageCommand::SelectFunction);
  Click(PageCommand::Initialization);
  auto* constants = Control<QPlainTextEdit>(kConstantsEdit);
  ASSERT_NE(constants, nullptr);
  EXPECT_EQ(constants->toPlainText(), "");
}

TEST_F(InitPage, ConstantsOnSeparateLinesBecomeOneList) {
  DefineWithConstant();
  Run("zave.func$ = Decay; zave.control(Init)");
  SetText(kConstantsEdit, "k=3\nm=4");
  Click(PageCommand::SelectFunction);
  Click(PageCommand::Initialization);
  EXPECT_EQ(Control<QPlainTextEdit>(kConstantsEdit)->toPlainText(), "k=3\nm=4");
  EXPECT_EQ(Number("k"), 3);
}

}  // namespace
}  // namespace kavolt::fit::ui

namespace kavolt::fit::ui {
namespace {

class EditFunction : public InitPage {};

TEST_F(EditFunction, ClosingOnARefusingPageBringsBackTheTableFunction) {
  DefineWithConstant();
  Run("zave.func$ = Decay; zave.control(Edit)");
  ASSERT_EQ(OpenPage(), PageCommand::EditFunction);
  QString many;
  for (int i = 1; i <= 65; ++i) many += QString("x%1,").arg(i + 20);
  SetText(kIndependentEdit, many);  // more independent variables than a function may have
  Dismisser().start();              // the refusal is told in a message
  Run("zave.control(Clos)");
  Settle();
  Dismisser().stop();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Text("zave.func$"), "Decay");
  // The table's own record is current, not the page's copy of it.
  Run("zave.control(Sele)");
  ASSERT_NE(Control<QListWidget>(kFunctionList)->currentItem(), nullptr);
  EXPECT_EQ(Control<QListWidget>(kFunctionList)->currentItem()->text(), "Decay");
}

TEST_F(EditFunction, SixParametersScrollOnTheInitializationPage) {
  test::WriteFile("user/FitFunc/Six.fdf",
                  "[GENERAL INFORMATION]\nFunction Name=Six\nNumber Of Parameters=6\n"
                  "Function Form=Expression\nNumber Of Independent Variables=1\n"
                  "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames=a,b,c,d,g,h\n"
                  "[FORMULA]\na+b*x+c+d+g+h\n[INDEPENDENT VARIABLES]\nx=\n"
                  "[DEPENDENT VARIABLES]\ny=\n");
  platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
  ini.SetValue("Category", "Mine", "FitFunc");
  ini.SetValue("Mine", "Six", "Six");
  ASSERT_TRUE(ini.Save("user/zave.ini"));
  Run("zave.func$ = Six; zave.control(Init)");
  ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  auto* bar = Control<QScrollBar>(kRowScrollBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 2);
  bar->setValue(2);
  Settle();
  EXPECT_EQ(Control<QLabel>(kNameStatic)->text(), "c");
  EXPECT_EQ(Control<QLabel>(kNameStatic + 3)->text(), "h");
  platform::ui::SaveScreenshot(*Window(), "fitter-parameter-initializations-scrolled");
}

}  // namespace
}  // namespace kavolt::fit::ui
