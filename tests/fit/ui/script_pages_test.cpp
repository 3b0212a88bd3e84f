// The pages of the function's scripts in the fitter's window.
#include "fit/pages/script_pages.h"

#include <QCheckBox>

#include "fit/pages/x_range_rows.h"
#include "page_fixture.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class ScriptPagesTest : public FitterPageTest {
 protected:
  ~ScriptPagesTest() override { DiscardEditsWhenOffered(); }

  void Show(PageCommand page) {
    MenuItem(page)->trigger();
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
  Show(PageCommand::BeforeFit);
  ASSERT_EQ(OpenPage(), PageCommand::BeforeFit);
  TypeScript(kBeforeFitScript, "type before");
  platform::ui::SaveScreenshot(*Window(), "fitter-before-fit");
  Show(PageCommand::AfterFit);
  ASSERT_EQ(OpenPage(), PageCommand::AfterFit);
  platform::ui::SaveScreenshot(*Window(), "fitter-after-fit");
  Control<QCheckBox>(kGenerateFitCurve)->click();
  const bool generated = Control<QCheckBox>(kGenerateFitCurve)->isChecked();
  Show(PageCommand::BeforeFit);
  EXPECT_EQ(Text(kBeforeFitScript), "type before");
  Show(PageCommand::AfterFit);
  EXPECT_EQ(Control<QCheckBox>(kGenerateFitCurve)->isChecked(), generated);
}

TEST_F(ScriptPagesTest, AfterFittingRangesAreKeptAndFollowTheSpacing) {
  OpenWithData();
  Show(PageCommand::AfterFit);
  ASSERT_EQ(OpenPage(), PageCommand::AfterFit);
  EXPECT_EQ(Text(kRangeName), "x");
  EXPECT_FALSE(Control(kRangeName + 1)->isVisible());  // Gauss has one variable
  ASSERT_TRUE(Control<QRadioButton>(kAfterUniformX)->isChecked());
  ASSERT_TRUE(Control(kRangeBeginEdit)->isEnabled());
  Type(kRangeBeginEdit, QString(40, '1'));
  EXPECT_EQ(Text(kRangeBeginEdit).size(), 32);
  Type(kRangeBeginEdit, "1");
  Type(kRangeEndEdit, "2*4.5");
  Type(kPointCountEdit, "50");
  Type(kPointCountEdit + 1, "7");  // not shown, so not read
  Control<QRadioButton>(kAfterSameX)->click();
  Settle();
  EXPECT_FALSE(Control(kRangeBeginEdit)->isEnabled());
  Control<QRadioButton>(kAfterUniformX)->click();
  Settle();
  EXPECT_TRUE(Control(kRangeEndEdit)->isEnabled());
  platform::ui::SaveScreenshot(*Window(), "fitter-after-fit-ranges");
  Show(PageCommand::BeforeFit);
  Show(PageCommand::AfterFit);
  EXPECT_EQ(Text(kRangeBeginEdit), "1");
  EXPECT_EQ(Text(kRangeEndEdit), "9");
  EXPECT_EQ(Text(kPointCountEdit), "50");

  Type(kPointCountEdit, "many");  // no count: the old one stays
  Show(PageCommand::BeforeFit);
  Show(PageCommand::AfterFit);
  EXPECT_EQ(Text(kPointCountEdit), "50");
}

TEST_F(ScriptPagesTest, CheckTellsInABoxWhetherTheScriptCompiles) {
  OpenWithData("para");  // the menu offers it only to a script
  ASSERT_EQ(OpenPage(), PageCommand::DuringFit);
  auto* enabled = Control<QCheckBox>(kDuringFitEnabled);
  if (!enabled->isChecked()) enabled->click();
  auto* compile = Control<QCheckBox>(kDuringFitCompile);
  if (!compile->isChecked()) compile->click();
  Settle();
  ASSERT_TRUE(Control(kDuringFitCheck)->isEnabled());
  test::ScriptedMessenger messages;
  TypeScript(kDuringFitScript, "double q = 1;");
  platform::ui::SaveScreenshot(*Window(), "fitter-during-fit");
  Click(kDuringFitCheck);
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "Compiled successfully.");
  TypeScript(kDuringFitScript, "double q = ;");
  Click(kDuringFitCheck);
  ASSERT_EQ(messages.asked.size(), 2u);
  EXPECT_EQ(messages.asked[1].text, "Error during compilation");
  compile->click();
  Settle();
  EXPECT_FALSE(Control(kDuringFitCheck)->isEnabled());
}

}  // namespace
}  // namespace kavolt::fit::ui
