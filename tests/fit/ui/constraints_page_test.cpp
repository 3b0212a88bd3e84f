// The Parameter Constraints page in the fitter's window.
#include <QCheckBox>
#include <QPlainTextEdit>

#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class ConstraintsPageTest : public FitterPageTest {
 protected:
  ~ConstraintsPageTest() override { DiscardEditsWhenOffered(); }
};

TEST_F(ConstraintsPageTest, ALowerBoundTurnedOnHoldsTheFit) {
  OpenWithData();
  MenuItem(910)->trigger();
  Settle();
  ASSERT_EQ(OpenPage(), 910);
  EXPECT_EQ(Text(1053).toStdString(), "w");
  EXPECT_FALSE(Control(1063)->isEnabled());
  Control<QCheckBox>(1153)->click();  // w's lower bound
  Settle();
  EXPECT_TRUE(Control(1063)->isEnabled());
  EXPECT_TRUE(Control(1083)->isEnabled());
  Type(1063, "3");
  platform::ui::SaveScreenshot(*Window(), "fitter-constraints");

  MenuItem(907)->trigger();  // leaving stores the bound
  Settle();
  Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 4; zave.p4 = 30; zave.iterate(100)");
  EXPECT_GE(Number("zave.p3"), 3);

  MenuItem(910)->trigger();
  Settle();
  EXPECT_EQ(Text(1063), "3");
  Control<QCheckBox>(1153)->click();
  Settle();
  EXPECT_FALSE(Control(1063)->isEnabled());
  EXPECT_FALSE(Control(1083)->isEnabled());
}

// What was parsed of the text before holds no more once the page is left with another one.
TEST_F(ConstraintsPageTest, TheNextFitObeysTheTextAsLastLeft) {
  OpenWithData();
  for (const double centre : {4.5, 5.5}) {
    MenuItem(910)->trigger();
    Settle();
    Control<QPlainTextEdit>(1001)->setPlainText(QString("xc = %1").arg(centre));
    if (!Control<QCheckBox>(1005)->isChecked()) Control<QCheckBox>(1005)->click();
    MenuItem(907)->trigger();
    Settle();
    Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 1.5; zave.p4 = 30; zave.iterate(100)");
    EXPECT_DOUBLE_EQ(Number("zave.p2"), centre);
  }
}

}  // namespace
}  // namespace kavolt::fit::ui
