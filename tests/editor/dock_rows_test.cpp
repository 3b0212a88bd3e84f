#include "editor/frame/dock_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavolt::editor {
namespace {

TEST(DockRows, ANewPaneTakesItsShareAndTheOthersShrink) {
  // Two panes of half a 300-pixel row each; a third joins with no share yet.
  std::vector<DockedPane> row = {{0.5f}, {0.5f}, {0.0f, true, true, kStretchedState}};
  DockRows rows;
  RowCounts counts;
  ASSERT_TRUE(rows.Balance(row, &row[2], 300, counts));
  EXPECT_FLOAT_EQ(row[0].proportion, 0.5f / 1.06f);
  EXPECT_FLOAT_EQ(row[1].proportion, 0.5f / 1.06f);
  EXPECT_FLOAT_EQ(row[2].proportion, 0.06f);  // scaled below the minimum, raised back to it
  EXPECT_EQ(counts.plain, 2);
  EXPECT_EQ(counts.stretched, 1);
}

TEST(DockRows, CasesOfOneRow) {
  struct Case {
    const char* what;
    std::vector<DockedPane> row;
    int changed;  // -1 for none
    int length;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"a lone pane fills its row", {{0.0f}}, 0, 200, {1.0f}},
      {"a share is capped", {{0.3f}, {0.99f, true, false}}, 1, 100, {0.3f / 1.25f, 0.95f / 1.25f}},
      {"a nearly full docking pane is left",
       {{0.3f}, {0.99f}},
       1,
       100,
       {0.3f / 1.29f, 0.99f / 1.29f}},
      {"hidden panes keep their share",
       {{0.7f}, {0.9f, false}, {0.6f}},
       -1,
       100,
       {0.7f / 1.3f, 0.9f, 0.6f / 1.3f}},
      {"a row that fits is unchanged", {{0.2f}, {0.3f}}, -1, 100, {0.2f, 0.3f}},
      {"no length gives the fixed minimum", {{1.0f}, {0.0f}}, 1, 0, {1.0f / 1.08f, 0.08f}},
      {"a short row caps the minimum at the whole row", {{0.6f}, {0.6f}}, -1, 10, {1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    std::vector<DockedPane> row = c.row;
    DockRows rows;
    RowCounts counts;
    rows.Balance(row, c.changed < 0 ? nullptr : &row[static_cast<std::size_t>(c.changed)], c.length,
                 counts);
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_FLOAT_EQ(row[i].proportion, c.expected[i]) << c.what << ", pane " << i;
    }
  }
}

TEST(DockRows, KeepsTheUserLayoutOnce) {
  std::vector<DockedPane> row = {{0.8f}, {0.8f}};
  DockRows rows;
  RowCounts counts{5, 5};
  rows.KeepUserLayoutOnce();
  EXPECT_FALSE(rows.Balance(row, nullptr, 100, counts));
  EXPECT_FLOAT_EQ(row[0].proportion, 0.8f);
  EXPECT_EQ(counts.plain, 5);
  EXPECT_TRUE(rows.Balance(row, nullptr, 100, counts));
  EXPECT_FLOAT_EQ(row[0].proportion, 0.5f);
  EXPECT_EQ(counts.plain, 2);
}

TEST(DockRows, AFloatingPaneKeepsFortyPixelsOnTheDesktop) {
  const ScreenRect desktop{0, 0, 1000, 800};
  const ScreenRect size{0, 0, 200, 100};
  struct Case {
    ScreenPoint at;
    ScreenPoint expected;
  };
  const Case cases[] = {
      {{300, 300}, {300, 300}},    // wholly visible
      {{990, 300}, {960, 300}},    // 10 pixels left at the right
      {{-190, 300}, {-160, 300}},  // 10 pixels left at the left
      {{300, -90}, {300, -60}},    // 10 pixels left at the top
      {{300, 790}, {300, 760}},    // 10 pixels left at the bottom
      {{2000, -500}, {960, -60}},  // off a corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepFloatingOnScreen(c.at, size, desktop), c.expected) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
}  // namespace kavolt::editor
