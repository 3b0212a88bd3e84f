// The Replicas page in the fitter's window.
#include "fit/pages/replicas_page.h"

#include "fit/pages/fitter_commands.h"
#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class ReplicasPageTest : public FitterPageTest {};

TEST_F(ReplicasPageTest, ChosenReplicasAndSharingRebindTheParameters) {
  OpenWithData();
  MenuItem(PageCommand::Replicas)->trigger();
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::Replicas);
  platform::ui::SaveScreenshot(*Window(), "fitter-replicas");
  auto* count = Control<QComboBox>(kReplicaCount);
  ASSERT_NE(count, nullptr);
  ASSERT_GT(count->count(), 2);
  QAction* initialization = MenuItem(PageCommand::Initialization);
  ASSERT_NE(initialization, nullptr);
  EXPECT_TRUE(initialization->isEnabled());
  // The parameter initialization waits while replicas are chosen, and comes back with none.
  for (const int chosen : {2, 0, 2}) {
    count->setCurrentIndex(chosen);
    emit count->activated(chosen);
    Settle();
    EXPECT_EQ(initialization->isEnabled(), chosen == 0) << chosen;
  }
  MenuItem(PageCommand::Control)->trigger();
  Settle();
  EXPECT_EQ(Number("zave.npara"), 10);  // y0 and three peaks of three
  EXPECT_FALSE(initialization->isEnabled());
  Run("zave.numreplica = 0");
}

}  // namespace
}  // namespace kavolt::fit::ui
