// The pages of the function's scripts in the fitter's window.
#include <QCheckBox>

#include "page_fixture.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class ScriptPagesTest : public FitterPageTest {
 protected:
  ~ScriptPagesTest() override { DiscardEditsWhenOffered(); }

  void Show(int page) {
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

TEST_F(ScriptPagesTest, AfterFittingRangesAreKeptAndFollowTheSpacing) {
  OpenWithData();
  Show(914);
  ASSERT_EQ(OpenPage(), 914);
  EXPECT_EQ(Text(1101), "x");
  EXPECT_FALSE(Control(1102)->isVisible());  // Gauss has one variable
  ASSERT_TRUE(Control<QRadioButton>(1208)->isChecked());
  ASSERT_TRUE(Control(1111)->isEnabled());
  Type(1111, QString(40, '1'));
  EXPECT_EQ(Text(1111).size(), 32);
  Type(1111, "1");
  Type(1121, "2*4.5");
  Type(661, "50");
  Type(662, "7");  // not shown, so not read
  Control<QRadioButton>(1209)->click();
  Settle();
  EXPECT_FALSE(Control(1111)->isEnabled());
  Control<QRadioButton>(1208)->click();
  Settle();
  EXPECT_TRUE(Control(1121)->isEnabled());
  platform::ui::SaveScreenshot(*Window(), "fitter-after-fit-ranges");
  Show(1015);
  Show(914);
  EXPECT_EQ(Text(1111), "1");
  EXPECT_EQ(Text(1121), "9");
  EXPECT_EQ(Text(661), "50");

  Type(661, "many");  // no count: the old one stays
  Show(1015);
  Show(914);
  EXPECT_EQ(Text(661), "50");
}

TEST_F(ScriptPagesTest, CheckTellsInABoxWhetherTheScriptCompiles) {
  OpenWithData("para");  // the menu offers it only to a script
  ASSERT_EQ(OpenPage(), 1008);
  auto* enabled = Control<QCheckBox>(24200);
  if (!enabled->isChecked()) enabled->click();
  auto* compile = Control<QCheckBox>(1018);
  if (!compile->isChecked()) compile->click();
  Settle();
  ASSERT_TRUE(Control(1019)->isEnabled());
  test::ScriptedMessenger messages;
  TypeScript(1009, "double q = 1;");
  platform::ui::SaveScreenshot(*Window(), "fitter-during-fit");
  Click(1019);
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "Compiled successfully.");
  TypeScript(1009, "double q = ;");
  Click(1019);
  ASSERT_EQ(messages.asked.size(), 2u);
  EXPECT_EQ(messages.asked[1].text, "Error during compilation");
  compile->click();
  Settle();
  EXPECT_FALSE(Control(1019)->isEnabled());
}

}  // namespace
}  // namespace kavolt::fit::ui
