#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>

#include "fit/pages/category_name_dialog.h"
#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/rename_dialog.h"
#include "fit/pages/save_dialogs.h"
#include "fit/pages/select_function_page.h"
#include "fit/ui/fitter_window.h"
#include "fitter_ui_fixture.h"
#include "platform/ini_file.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "whole_texts.h"

namespace kavolt::fit::ui {
namespace {

using testing::ElementsAre;

platform::IniFile UserIni() { return platform::IniFile::Load("user/zave.ini").value(); }

std::vector<std::string> Keys(const platform::IniFile& ini, std::string_view section) {
  std::vector<std::string> keys;
  for (const auto& entry : ini.Entries(section)) keys.emplace_back(entry.key);
  return keys;
}

// Types names into the category name dialog until one is taken or the list runs out.
void TypeCategoryNames(QStringList names) {
  WhenShown([names](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Category Name:");
    auto* edit = dialog.findChild<QLineEdit*>(platform::ui::ControlName(kCategoryNameEdit));
    auto* ok = dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk));
    for (const QString& name : names) {
      edit->selectAll();
      QTest::keyClicks(edit, name);
      QTest::mouseClick(ok, Qt::LeftButton);
      if (!dialog.isVisible()) return;
    }
    ExpectWholeTexts(dialog);
    platform::ui::SaveScreenshot(dialog, "fitter-category-name");
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kCancel)),
        Qt::LeftButton);
  });
}

class SelectFunction : public FitterUiTest {};

TEST_F(SelectFunction, ListsTheCategoriesAndBindsTheChosenFunction) {
  Run("zave.control(Sele)");
  ASSERT_NE(Window(), nullptr);
  const QStringList categories = Items(kCategoryList);
  ASSERT_EQ(categories.size(), 15);
  EXPECT_EQ(categories.front(), "Kavolt Basic Functions");
  EXPECT_EQ(categories[1], "Peak Functions");
  EXPECT_EQ(categories.back(), "Expected Value Forms");

  Choose(kCategoryList, "Peak Functions");
  EXPECT_EQ(Items(kFunctionList).front(), "Extreme");
  EXPECT_EQ(Control<QListWidget>(kFunctionList)->currentItem()->text(), "Gauss");  // the default
  Choose(kFunctionList, "Lorentz");
  EXPECT_TRUE(
      Control<QPlainTextEdit>(kPreviewArea)->toPlainText().contains("Function Name=Lorentz"));
  platform::ui::SaveScreenshot(*Window(), "fitter-select-function");

  Click(PageCommand::Fitting);
  EXPECT_NE(OpenPage(), PageCommand::SelectFunction);
  EXPECT_EQ(Text("zave.func$"), "Lorentz");
  EXPECT_EQ(UserIni().Value("Peak Functions", "Default Function"), "Lorentz");
}

TEST_F(SelectFunction, ShowsItsBasicFormWithTheButtonsToTheOtherPages) {
  Run("zave.control(Sele)");
  Click(kBasicModeButton);
  EXPECT_EQ(OpenPage(), PageCommand::SelectFunction);
  EXPECT_EQ(Control(kCategoryList), nullptr);
  EXPECT_TRUE(Control(kStartFittingButton)->isEnabled());
  platform::ui::SaveScreenshot(*Window(), "fitter-select-function-basic");
  Click(kNewButton);
  EXPECT_EQ(OpenPage(), PageCommand::NewFunction);
}

TEST_F(SelectFunction, NewCategoryRefusesTheReservedAndExistingNames) {
  Run("zave.control(Sele)");
  TypeCategoryNames({"category", "peak functions", "Mine"});
  Trigger(WindowCommand::NewCategory);
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_EQ(messenger.asked[0].text, "This is not a valid category name.");
  EXPECT_EQ(messenger.asked[1].text,
            "A category with this name already exists. Please specify a new name.");
  EXPECT_EQ(Items(kCategoryList).back(), "Mine");
  EXPECT_EQ(Control<QListWidget>(kCategoryList)->currentItem()->text(), "Mine");
  EXPECT_TRUE(Items(kFunctionList).isEmpty());
  EXPECT_EQ(UserIni().Value("Category", "Mine"), "FitFunc");
}

TEST_F(SelectFunction, RenameKeepsTheOrderAndAllOfALongSection) {
  Run("zave.control(Sele)");
  platform::IniFile ini = UserIni();
  for (int i = 0; i < 400; ++i)
    ini.SetValue("Peak Functions", "Function" + std::to_string(i), "Function" + std::to_string(i));
  test::WriteFile("user/zave.ini", ini.Text());
  const std::vector<std::string> before = Keys(UserIni(), "Category");
  const std::vector<std::string> section = Keys(UserIni(), "Peak Functions");

  Choose(kCategoryList, "Peak Functions");
  TypeCategoryNames({"Peak Functions", "Peaks"});
  Trigger(WindowCommand::RenameCategory);
  EXPECT_EQ(messenger.asked.size(), 1u);  // its own name is taken until it changes

  std::vector<std::string> expected = before;
  expected[1] = "Peaks";
  EXPECT_EQ(Keys(UserIni(), "Category"), expected);
  EXPECT_EQ(Keys(UserIni(), "Peaks"), section);
  EXPECT_FALSE(UserIni().Body("Peak Functions").has_value());
  EXPECT_EQ(Items(kCategoryList)[1], "Peaks");
}

TEST_F(SelectFunction, DeleteDropsTheSectionAndTheKey) {
  Run("zave.control(Sele)");
  Choose(kCategoryList, "Expected Value Forms");
  messenger.Answer(0);  // Yes
  Trigger(WindowCommand::DeleteCategory);
  EXPECT_EQ(messenger.asked.back().caption, "Delete Category");
  EXPECT_FALSE(UserIni().Value("Category", "Expected Value Forms").has_value());
  EXPECT_FALSE(UserIni().Body("Expected Value Forms").has_value());
  // The last entry went, so the one before it is chosen.
  EXPECT_EQ(Control<QListWidget>(kCategoryList)->currentItem()->text(), "Waves and Pulses");

  Choose(kCategoryList, "Polynomial");
  Trigger(WindowCommand::DeleteCategory);  // No: nothing changes
  EXPECT_TRUE(UserIni().Value("Category", "Polynomial").has_value());
}

}  // namespace
}  // namespace kavolt::fit::ui

namespace kavolt::fit::ui {
namespace {

class UnsavedFunctions : public FitterUiTest {};

TEST_F(UnsavedFunctions, AreOfferedBeforeTheCategoryChanges) {
  Run("zave.func$ = Gauss; zave.constr$ = a > 0; zave.control(Sele)");
  ASSERT_NE(Window(), nullptr);
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Attention!");
    auto* list = dialog.findChild<QListWidget*>(platform::ui::ControlName(kUnsavedList));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Gauss\tModified function");
    EXPECT_TRUE(list->item(0)->isSelected());
    ExpectWholeTexts(dialog);
    platform::ui::SaveScreenshot(dialog, "fitter-unsaved-functions");
    list->clearSelection();
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(kSaveSelectedButton)),
        Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());  // nothing selected, nothing saved
    QTest::mouseClick(dialog.findChild<QPushButton*>(platform::ui::ControlName(kSaveAllButton)),
                      Qt::LeftButton);
  });
  Choose(kCategoryList, "Peak Functions");
  EXPECT_TRUE(std::filesystem::exists("user/FitFunc/Gauss.fdf"));
  EXPECT_NE(test::ReadFile("user/FitFunc/Gauss.fdf").find("a > 0"), std::string::npos);
}

TEST_F(UnsavedFunctions, DiscardWritesNothing) {
  Run("zave.func$ = Gauss; zave.constr$ = a > 0; zave.control(Sele)");
  WhenShown([](QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(platform::ui::ControlName(kDiscardAllButton)),
                      Qt::LeftButton);
  });
  Choose(kCategoryList, "Peak Functions");
  EXPECT_FALSE(std::filesystem::exists("user/FitFunc/Gauss.fdf"));
}

TEST_F(UnsavedFunctions, AboutBoxCloses) {
  Run("zave.control(Fit)");
  // The short menu has About.
  static_cast<FitterWindow*>(Window())->Ui().RunCommand(static_cast<int>(WindowCommand::ShortMenu));
  Settle();
  EXPECT_EQ(MenuItem(WindowCommand::MoreMenu)->text(), "&More..");
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "About");
    ExpectWholeTexts(dialog);
    platform::ui::SaveScreenshot(dialog, "fitter-about");
    QTest::mouseClick(dialog.findChild<QPushButton*>(platform::ui::ControlName(kAboutClose)),
                      Qt::LeftButton);
  });
  Trigger(WindowCommand::About);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace kavolt::fit::ui

namespace kavolt::fit::ui {
namespace {

TEST(RenameFunctionDialog, ShowsTheProblemAndGivesBackTheNewName) {
  const platform::forms::CommandTable commands = FitterCommands();
  WindowedUi ui(commands);
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Rename Function File");
    EXPECT_EQ(dialog.findChild<QLabel*>(platform::ui::ControlName(kRenameMessage))->text(),
              "The name is taken.");
    auto* edit = dialog.findChild<QLineEdit*>(platform::ui::ControlName(kRenameEdit));
    EXPECT_EQ(edit->text(), "Gauss");
    ExpectWholeTexts(dialog);
    platform::ui::SaveScreenshot(dialog, "fitter-rename-function");
    edit->selectAll();
    QTest::keyClicks(edit, "Gauss2");
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kOk)),
        Qt::LeftButton);
  });
  EXPECT_EQ(ui.RunRenameDialog("Gauss", "The name is taken."), "Gauss2");

  WhenShown([](QWidget& dialog) {
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kCancel)),
        Qt::LeftButton);
  });
  EXPECT_EQ(ui.RunRenameDialog("Gauss", ""), std::nullopt);
}

}  // namespace
}  // namespace kavolt::fit::ui
