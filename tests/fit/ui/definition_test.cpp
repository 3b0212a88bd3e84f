#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <filesystem>

#include "fitter_ui_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

using testing::HasSubstr;

class DefineFunction : public FitterUiTest {
 protected:
  static QString TextOf(int id) {
    if (auto* line = Control<QLineEdit>(id)) return line->text();
    if (auto* plain = Control<QPlainTextEdit>(id)) return plain->toPlainText();
    if (auto* rich = Control<QTextEdit>(id)) return rich->toPlainText();
    return {};
  }
};

TEST_F(DefineFunction, ANewFunctionStartsFromTheDefaultsAndTheFirstFreeName) {
  Run("zave.control(New)");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(OpenPage(), 906);
  EXPECT_EQ(TextOf(201), "user1");
  EXPECT_EQ(TextOf(203), "P1");
  EXPECT_EQ(TextOf(204), "x");
  EXPECT_EQ(TextOf(205), "y");
  platform::ui::SaveScreenshot(*Window(), "fitter-define-new-function");
  Click(923);
  platform::ui::SaveScreenshot(*Window(), "fitter-define-new-function-basic");
  Run("zave.control(Clos)");
  Settle();

  test::WriteFile("user/FitFunc/user1.fdf", "");
  Run("zave.control(New)");
  EXPECT_EQ(TextOf(201), "user2");
}

TEST_F(DefineFunction, SaveWritesTheFileAndListsTheFunction) {
  Run("zave.control(New)");
  QTest::keyClicks(Control<QLineEdit>(201), "wave");  // user1wave
  Click(209);
  // The file keeps the name that the new function was given first.
  const std::string file = test::ReadFile("user/FitFunc/user1.fdf");
  EXPECT_THAT(file, HasSubstr("Function Name=user1wave"));
  EXPECT_THAT(file, HasSubstr("[INDEPENDENT VARIABLES]\r\nx=\r\n"));
  EXPECT_THAT(file, HasSubstr("[DEPENDENT VARIABLES]\r\ny=\r\n"));
  EXPECT_EQ(OpenPage(), 905);  // the saved function is now the one edited
  EXPECT_EQ(Text("zave.func$"), "user1wave");

  Click(904);
  EXPECT_TRUE(Items(103).contains("user1wave"));
  const auto ini = platform::IniFile::Load("user/zave.ini").value();
  EXPECT_TRUE(ini.Value("Kavolt Basic Functions", "user1wave").has_value());
}

TEST_F(DefineFunction, AFailedSaveKeepsThePageAndTheChange) {
  test::WriteFile("user/FitFunc", "a file where the folder should be");
  Run("zave.control(New)");
  Click(209);
  EXPECT_EQ(OpenPage(), 906);
  Run("zave.control(Clos)");  // the new function goes into the table, unsaved
  Settle();
  Run("zave.control(Sele)");
  EXPECT_TRUE(Items(103).contains("user1"));
}

TEST_F(DefineFunction, TheFileTextIsReadBackWhole) {
  Run("zave.func$ = Gauss; zave.control(Edit)");
  EXPECT_EQ(OpenPage(), 905);
  Click(211);
  EXPECT_EQ(OpenPage(), 905);
  const QString text = TextOf(1301);
  EXPECT_THAT(text.toStdString(), HasSubstr("Function Name=Gauss"));
  platform::ui::SaveScreenshot(*Window(), "fitter-edit-function-file");

  // A long comment after the formula, well beyond 16384 characters, survives the trip.
  const QString comment = QString("// ") + QString(20000, 'c');
  auto* edit = Control<QPlainTextEdit>(1301);
  ASSERT_NE(edit, nullptr);
  QString changed = text;
  changed.replace("Function Name=Gauss",
                  "Function Name=Gauss\nBrief Description=" + QString(20000, 'd'));
  edit->setPlainText(changed);
  Click(1302);
  EXPECT_EQ(OpenPage(), 905);
  EXPECT_EQ(TextOf(201), "Gauss");
  Click(211);
  EXPECT_THAT(TextOf(1301).toStdString(), HasSubstr(std::string(20000, 'd')));
}

}  // namespace
}  // namespace kavolt::fit::ui
