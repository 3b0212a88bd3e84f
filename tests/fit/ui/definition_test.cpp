#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>

#include "fit/pages/definition_page.h"
#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/save_dialogs.h"
#include "fit/pages/select_function_page.h"
#include "fitter_ui_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"
#include "whole_texts.h"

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

  // A new function in Kavolt C: the Equations form, "Use Kavolt C" ticked, and the code typed.
  void DefineCompiled(const QString& code) {
    Run("zave.control(New)");
    ASSERT_EQ(OpenPage(), PageCommand::NewFunction);
    auto* forms = Control<QComboBox>(kFormList);
    forms->setFocus();
    QTest::keyClick(forms, Qt::Key_End);  // Equations
    auto* compiled = Control<QCheckBox>(kUseCBox);
    QTest::mouseClick(compiled, Qt::LeftButton, {}, QPoint(4, compiled->height() / 2));
    ASSERT_TRUE(compiled->isChecked());
    SetCode(code);
  }
  // A saved function in Kavolt C, on the page that edits it; its category may be locked.
  void EditCompiled(std::string_view code, bool locked = false) {
    test::WriteFile("user/FitFunc/Line.fdf",
                    "[GENERAL INFORMATION]\nFunction Name=Line\nFunction Type=User-Defined\n"
                    "Function Form=Equations\nNumber Of Parameters=2\n"
                    "Number Of Independent Variables=1\nNumber Of Dependent Variables=1\n"
                    "[FITTING PARAMETERS]\nNames=a,b\nInitial Values=1(V),2(V)\n[FORMULA]\n" +
                        std::string(code) +
                        "\n[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=\n"
                        "[COMPILE FUNCTION]\nCompile=1\n");
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Line", "Line");
    if (locked) ini.SetValue("Mine", "SaveOption", "1");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
    Run(locked ? "zave.category(Mine); zave.func$ = Line; zave.control(Edit)"
               : "zave.func$ = Line; zave.control(Edit)");
    Settle();
    ASSERT_EQ(OpenPage(), PageCommand::EditFunction);
  }
  static void SetCode(const QString& code) {
    Control<QPlainTextEdit>(kFormulaEdit)->setPlainText(code);
    Settle();
  }
  // The Compile button, which the page keeps out of sight.
  static void PressCompile() {
    auto* button = Control<QPushButton>(kCompileButton);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    Settle();
  }
};

TEST_F(DefineFunction, ANewFunctionStartsFromTheDefaultsAndTheFirstFreeName) {
  Run("zave.control(New)");
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(OpenPage(), PageCommand::NewFunction);
  EXPECT_EQ(TextOf(kNameEdit), "user1");
  EXPECT_EQ(TextOf(kParameterNamesEdit), "P1");
  EXPECT_EQ(TextOf(kIndependentEdit), "x");
  EXPECT_EQ(TextOf(kDependentEdit), "y");
  platform::ui::SaveScreenshot(*Window(), "fitter-define-new-function");
  Click(kBasicModeButton);
  platform::ui::SaveScreenshot(*Window(), "fitter-define-new-function-basic");
  Run("zave.control(Clos)");
  Settle();

  test::WriteFile("user/FitFunc/user1.fdf", "");
  Run("zave.control(New)");
  EXPECT_EQ(TextOf(kNameEdit), "user2");
}

// Simulate needs one independent variable; Use Kavolt C needs a form that can be compiled, and
// hides the form list once taken.
TEST_F(DefineFunction, TheFieldsEnableWhatTheyAllow) {
  Run("zave.control(New)");
  ASSERT_EQ(OpenPage(), PageCommand::NewFunction);
  auto* simulate = MenuItem(PageCommand::Simulate);
  auto* independents = Control<QLineEdit>(kIndependentEdit);
  independents->selectAll();
  QTest::keyClicks(independents, "x1,x2");
  EXPECT_FALSE(simulate->isEnabled());
  EXPECT_FALSE(Control(PageCommand::Simulate)->isEnabled());
  independents->selectAll();
  QTest::keyClicks(independents, "t");
  EXPECT_TRUE(simulate->isEnabled());
  // The example formula follows the names and the form.
  EXPECT_EQ(Control<QLabel>(kDefinitionLabel)->text(), "Example: y = exp(-P1*t);");

  auto* forms = Control<QComboBox>(kFormList);
  auto* compiled = Control<QCheckBox>(kUseCBox);
  forms->setFocus();
  QTest::keyClick(forms, Qt::Key_Home);  // Expression
  // The refusal is told in a message, where F1 asks for the help of the page.
  test::ScriptedMessenger messenger;
  QTimer::singleShot(0, [] {
    QWidget* message = QApplication::activeModalWidget();
    ASSERT_NE(message, nullptr);
    QTest::keyClick(message, Qt::Key_F1);
  });
  Dismisser().start();
  QTest::mouseClick(compiled, Qt::LeftButton, {}, QPoint(4, compiled->height() / 2));
  Settle();
  Dismisser().stop();
  ASSERT_EQ(messenger.asked.size(), 1U);
  EXPECT_EQ(messenger.asked[0].text, "There is no help installed for topic 23381.");
  EXPECT_FALSE(compiled->isChecked());
  EXPECT_TRUE(forms->isVisible());
  EXPECT_EQ(Control<QLabel>(kDefinitionLabel)->text(), "Example: exp(-P1*t)");
  QTest::keyClick(forms, Qt::Key_End);  // Equations
  QTest::mouseClick(compiled, Qt::LeftButton, {}, QPoint(4, compiled->height() / 2));
  Settle();
  EXPECT_TRUE(compiled->isChecked());
  EXPECT_FALSE(forms->isVisible());
  EXPECT_TRUE(Control(kDerivativesBox)->isEnabled());
}

// Compile builds the code as it stands on the page, as often as it is pressed; code that does not
// build says so, and the page stays.
TEST_F(DefineFunction, CompileTellsInTheStatusLineWhetherTheCodeBuilt) {
  EditCompiled("y = a*x + b;");
  for (int press = 0; press < 2; ++press) {
    PressCompile();
    EXPECT_EQ(Control<QLabel>(kStatusLine)->text(), "Compiled successfully.") << press;
  }
  SetCode("y = a*;");
  PressCompile();
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(), "Error during compilation");
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);
  SetCode("y = 2*a*x;");
  PressCompile();
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(), "Compiled successfully.");
}

// The box and the derivatives are stored with the function.
TEST_F(DefineFunction, UseKavoltCIsSavedWithTheFunction) {
  DefineCompiled("y = P1*x;");
  QTest::mouseClick(Control<QCheckBox>(kDerivativesBox), Qt::LeftButton, {},
                    QPoint(4, Control(kDerivativesBox)->height() / 2));
  Click(kSaveButton);
  const std::string file = test::ReadFile("user/FitFunc/user1.fdf");
  EXPECT_THAT(file, HasSubstr("[COMPILE FUNCTION]\r\nCompile=1\r\n"));
  EXPECT_THAT(file, HasSubstr("Analytical Derivatives for User-Defined=On\r\n"));
}

// A locked category's function is only shown: its texts cannot be changed, and neither Save nor
// Cancel has anything to do.
TEST_F(DefineFunction, ALockedCategorysFunctionIsOnlyShown) {
  EditCompiled("y = a*x + b;", true);
  EXPECT_TRUE(Control<QPlainTextEdit>(kFormulaEdit)->isReadOnly());
  for (int id : {kSaveButton, kCancelButton, kParameterCountList})
    EXPECT_FALSE(Control(id)->isEnabled()) << id;
}

// "Use Kavolt C" offers the code editor at once; the new function goes into the table for it.
TEST_F(DefineFunction, EditInCodeLoomHandsTheCodeToTheCore) {
  DefineCompiled("y = P1*x;");
  test::ScriptedMessenger messenger;
  Click(kCodeEditorButton);
  // This core has no code editor: the page stays as it is, nothing is asked, and the status
  // line says why nothing opened.
  EXPECT_FALSE(Control<QPlainTextEdit>(kFormulaEdit)->isReadOnly());
  for (const auto& asked : messenger.asked) ADD_FAILURE() << asked.text;
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text(),
            "This version of Kavolt cannot open Kavolt C code in Code Loom.");
  // Escape in the code loses nothing.
  QTest::keyClick(Control(kFormulaEdit), Qt::Key_Escape);
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::NewFunction);
  EXPECT_EQ(TextOf(kFormulaEdit), "y = P1*x;");
  // Cancel leaves the function in the table now.
  Click(kCancelButton);
  ASSERT_EQ(OpenPage(), PageCommand::SelectFunction);
  EXPECT_TRUE(Items(kFunctionList).contains("user1"));
}

// A name the fit cannot use is questioned on leaving: Cancel stays on the page, Ok leaves.
TEST_F(DefineFunction, ASystemVariableAsParameterIsQuestionedAndCancelStays) {
  Run("zave.control(New)");
  ASSERT_EQ(OpenPage(), PageCommand::NewFunction);
  QTest::mouseClick(Control<QCheckBox>(kUserNamesBox), Qt::LeftButton, {},
                    QPoint(4, Control(kUserNamesBox)->height() / 2));
  auto* names = Control<QLineEdit>(kParameterNamesEdit);
  names->selectAll();
  QTest::keyClicks(names, "X1");
  constexpr int kOk = 0, kCancel = 1;
  test::ScriptedMessenger messenger({kCancel, kOk});
  MenuItem(PageCommand::SelectFunction)->trigger();
  Settle();
  EXPECT_EQ(OpenPage(), PageCommand::NewFunction);
  MenuItem(PageCommand::SelectFunction)->trigger();
  Settle();
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);
  ASSERT_EQ(messenger.asked.size(), 2U);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("System variables X1"));
  EXPECT_THAT(messenger.asked[0].answers, testing::ElementsAre("Ok", "Cancel"));
}

TEST_F(DefineFunction, SaveWritesTheFileAndListsTheFunction) {
  Run("zave.control(New)");
  QTest::keyClick(Control<QLineEdit>(kNameEdit), Qt::Key_End);
  QTest::keyClicks(Control<QLineEdit>(kNameEdit), "wave");  // user1wave
  Click(kSaveButton);
  // The file keeps the name that the new function was given first.
  const std::string file = test::ReadFile("user/FitFunc/user1.fdf");
  EXPECT_THAT(file, HasSubstr("Function Name=user1wave"));
  EXPECT_THAT(file, HasSubstr("[INDEPENDENT VARIABLES]\r\nx=\r\n"));
  EXPECT_THAT(file, HasSubstr("[DEPENDENT VARIABLES]\r\ny=\r\n"));
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);  // the saved function is now the one edited
  EXPECT_EQ(Text("zave.func$"), "user1wave");

  Click(PageCommand::SelectFunction);
  EXPECT_TRUE(Items(kFunctionList).contains("user1wave"));
  const auto ini = platform::IniFile::Load("user/zave.ini").value();
  EXPECT_TRUE(ini.Value("Kavolt Basic Functions", "user1wave").has_value());
}

// The focus leaves the button for the file dialog and comes back: one press, one dialog, one file.
TEST_F(DefineFunction, SaveAsAsksOnceInTheUsersFolderAndSaves) {
  Run("zave.control(New)");
  std::vector<QFileDialog*> dialogs;
  QString folder;
  const auto seen = [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || std::ranges::find(dialogs, dialog) != dialogs.end()) return false;
    dialogs.push_back(dialog);
    return true;
  };
  // A timer waits while its own handler runs, so a second dialog is closed by another timer.
  QTimer first;
  QTimer others;
  for (QTimer* timer : {&first, &others}) timer->setInterval(10);
  QObject::connect(&others, &QTimer::timeout, [&] {
    if (dialogs.size() >= 1 && seen()) dialogs.back()->reject();
  });
  QObject::connect(&first, &QTimer::timeout, [&] {
    if (!dialogs.empty() || !seen()) return;
    QFileDialog* dialog = dialogs.front();
    folder = dialog->directory().absolutePath();
    for (QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
      QFocusEvent event(type);
      QApplication::sendEvent(Control(kSaveAsButton), &event);
    }
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("misra1a.fdf");
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save button does
  });
  first.start();
  others.start();
  Click(kSaveAsButton);
  Settle();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(dialogs.size(), 1U);
  EXPECT_EQ(folder.toStdString(), std::filesystem::absolute("user/FitFunc").string());
  EXPECT_THAT(test::ReadFile("user/FitFunc/misra1a.fdf"), HasSubstr("Function Name=misra1a"));
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);
  EXPECT_EQ(Control<QLabel>(kStatusLine)->text().toStdString(),
            "Saved in " + std::filesystem::absolute("user/FitFunc/misra1a.fdf").string());
}

// What the form shows of the parameters is what the file keeps: their names and a value for each.
TEST_F(DefineFunction, ANewFunctionKeepsEveryParameterItShows) {
  Run("zave.control(New)");
  auto* counts = Control<QComboBox>(kParameterCountList);
  counts->setFocus();
  for (int step = 0; step < 2; ++step) QTest::keyClick(counts, Qt::Key_Down);  // three
  Settle();
  EXPECT_EQ(TextOf(kParameterNamesEdit), "P1,P2,P3");
  Control<QPlainTextEdit>(kFormulaEdit)->setPlainText("y = P1 + P2*x + P3*x^2");
  Click(kSaveButton);
  const std::string file = test::ReadFile("user/FitFunc/user1.fdf");
  EXPECT_THAT(file, HasSubstr("Names=P1,P2,P3\r\n"));
  EXPECT_THAT(file, HasSubstr("Initial Values=--(V),--(V),--(V)\r\n"));
  Trigger(PageCommand::Initialization);
  ASSERT_EQ(OpenPage(), PageCommand::Initialization);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Control<QLabel>(kNameStatic + row)->text(), QString("P%1").arg(row + 1));
    EXPECT_EQ(TextOf(kValueEdit + row), "--");
  }
}

TEST_F(DefineFunction, AFailedSaveKeepsThePageAndTheChange) {
  test::WriteFile("user/FitFunc", "a file where the folder should be");
  Run("zave.control(New)");
  Click(kSaveButton);
  EXPECT_EQ(OpenPage(), PageCommand::NewFunction);
  Run("zave.control(Clos)");  // the new function goes into the table, unsaved
  Settle();
  Run("zave.control(Sele)");
  EXPECT_TRUE(Items(kFunctionList).contains("user1"));
}

TEST_F(DefineFunction, TheFileTextIsReadBackWhole) {
  Run("zave.func$ = Gauss; zave.control(Edit)");
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);
  Click(kFileButton);
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);
  const QString text = TextOf(kFileTextEdit);
  EXPECT_THAT(text.toStdString(), HasSubstr("Function Name=Gauss"));
  platform::ui::SaveScreenshot(*Window(), "fitter-edit-function-file");

  // A long comment after the formula, well beyond 16384 characters, survives the trip.
  const QString comment = QString("// ") + QString(20000, 'c');
  auto* edit = Control<QPlainTextEdit>(kFileTextEdit);
  ASSERT_NE(edit, nullptr);
  QString changed = text;
  changed.replace("Function Name=Gauss",
                  "Function Name=Gauss\nBrief Description=" + QString(20000, 'd'));
  edit->setPlainText(changed);
  Click(kFormViewButton);
  EXPECT_EQ(OpenPage(), PageCommand::EditFunction);
  EXPECT_EQ(TextOf(kNameEdit), "Gauss");
  Click(kFileButton);
  EXPECT_THAT(TextOf(kFileTextEdit).toStdString(), HasSubstr(std::string(20000, 'd')));
}

TEST_F(DefineFunction, CancelOnTheFileExistsWarningKeepsTheFileAndCountsAsSaved) {
  Run("zave.control(New)");
  Run("zave.control(Clos)");  // user1 goes into the table, new and unsaved
  Settle();
  test::WriteFile("user/FitFunc/user1.fdf", "kept");
  Run("zave.control(Sele)");
  // Answers the two dialogs as they come: Save All, then Cancel on the warning.
  bool warned = false;
  bool savedAll = false;
  QTimer answerer;
  answerer.setInterval(5);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    if (dialog->windowTitle() == "Warning:  File Already Exists" && !warned) {
      warned = true;
      EXPECT_THAT(dialog->findChild<QLineEdit*>(platform::ui::ControlName(kNewPathEdit))
                      ->text()
                      .toStdString(),
                  testing::EndsWith("FitFunc/user1"));
      ExpectWholeTexts(*dialog);
      platform::ui::SaveScreenshot(*dialog, "fitter-file-exists");
      QTimer::singleShot(0,
                         dialog->findChild<QPushButton*>(platform::ui::ControlName(kExistsCancel)),
                         &QPushButton::click);
    } else if (dialog->windowTitle() == "Attention!" && !savedAll) {
      savedAll = true;
      EXPECT_EQ(
          dialog->findChild<QListWidget*>(platform::ui::ControlName(kUnsavedList))->item(0)->text(),
          "user1\tNewly defined function");
      // Later, so that this timer is free to answer the dialog that the click opens.
      QTimer::singleShot(0,
                         dialog->findChild<QPushButton*>(platform::ui::ControlName(kSaveAllButton)),
                         &QPushButton::click);
    }
  });
  answerer.start();
  Choose(kCategoryList, "Peak Functions");
  answerer.stop();
  EXPECT_TRUE(warned);
  EXPECT_EQ(test::ReadFile("user/FitFunc/user1.fdf"), "kept");
  // Counted as saved: going back and away again offers nothing.
  bool offered = false;
  QTimer::singleShot(0, [&offered] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      offered = true;
      dialog->reject();
    }
  });
  Choose(kCategoryList, "Kavolt Basic Functions");
  EXPECT_FALSE(offered);
}

}  // namespace
}  // namespace kavolt::fit::ui
