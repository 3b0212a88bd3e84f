// The Parameter Constraints page in the fitter's window.
#include "fit/pages/constraints_page.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/parameter_rows.h"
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
  MenuItem(PageCommand::Constraints)->trigger();
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::Constraints);
  EXPECT_EQ(Text(kNameStatic + 2).toStdString(), "w");
  EXPECT_FALSE(Control(kLowerEdit + 2)->isEnabled());
  Control<QCheckBox>(kLowerOnBox + 2)->click();  // w's lower bound
  Settle();
  EXPECT_TRUE(Control(kLowerEdit + 2)->isEnabled());
  EXPECT_TRUE(Control(kLowerToggle + 2)->isEnabled());
  Type(kLowerEdit + 2, "3");
  platform::ui::SaveScreenshot(*Window(), "fitter-constraints");

  MenuItem(PageCommand::Fitting)->trigger();  // leaving stores the bound
  Settle();
  Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 4; zave.p4 = 30; zave.iterate(100)");
  EXPECT_GE(Number("zave.p3"), 3);

  MenuItem(PageCommand::Constraints)->trigger();
  Settle();
  EXPECT_EQ(Text(kLowerEdit + 2), "3");
  Control<QCheckBox>(kLowerOnBox + 2)->click();
  Settle();
  EXPECT_FALSE(Control(kLowerEdit + 2)->isEnabled());
  EXPECT_FALSE(Control(kLowerToggle + 2)->isEnabled());
}

// What was parsed of the text before holds no more once the page is left with another one.
TEST_F(ConstraintsPageTest, TheNextFitObeysTheTextAsLastLeft) {
  OpenWithData();
  for (const double centre : {4.5, 5.5}) {
    MenuItem(PageCommand::Constraints)->trigger();
    Settle();
    Control<QPlainTextEdit>(kConstraintsText)->setPlainText(QString("xc = %1").arg(centre));
    if (!Control<QCheckBox>(kConstraintsEnabled)->isChecked())
      Control<QCheckBox>(kConstraintsEnabled)->click();
    MenuItem(PageCommand::Fitting)->trigger();
    Settle();
    Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 1.5; zave.p4 = 30; zave.iterate(100)");
    EXPECT_DOUBLE_EQ(Number("zave.p2"), centre);
  }
}

}  // namespace
}  // namespace kavolt::fit::ui
