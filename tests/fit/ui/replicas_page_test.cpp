// The Replicas page in the fitter's window.
#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class ReplicasPageTest : public FitterPageTest {};

TEST_F(ReplicasPageTest, ChosenReplicasAndSharingRebindTheParameters) {
  OpenWithData();
  Window()->findChild<QAction*>("m915")->trigger();
  Settle();
  ASSERT_EQ(OpenPage(), 915);
  platform::ui::SaveScreenshot(*Window(), "fitter-replicas");
  auto* count = Control<QComboBox>(519);
  ASSERT_NE(count, nullptr);
  ASSERT_GT(count->count(), 2);
  count->setCurrentIndex(2);
  emit count->activated(2);
  Settle();
  Window()->findChild<QAction*>("m909")->trigger();
  Settle();
  EXPECT_EQ(Number("zave.npara"), 10);  // y0 and three peaks of three
  Run("zave.numreplica = 0");
}

}  // namespace
}  // namespace kavolt::fit::ui
