#include "editor/dialogs/popup_geometry.h"

#include <gtest/gtest.h>

namespace kavolt::editor {
namespace {

TEST(PopupGeometry, OpensWhereItFitsOnTheDesktop) {
  const ScreenSize desktop{1000, 800};
  const ScreenSize popup{120, 100};
  const struct {
    ScreenPoint anchor;
    ScreenPoint expected;
  } kCases[] = {
      {{500, 300}, {480, 300}},  // a sixth of the width to the left, under the anchor
      {{950, 300}, {830, 300}},  // 50 pixels from the right edge: left of the anchor
      {{500, 750}, {480, 634}},  // near the bottom: above the line of 16 pixels
      {{-7, 300}, {-27, 300}},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(PlacePopup(test.anchor, popup, desktop, 16), test.expected) << test.anchor.x;
  }
  EXPECT_EQ(PlacePopup({10, 10}, {125, 10}, desktop, 16).x, 10 - 20);  // truncated sixth
}

TEST(PopupGeometry, TipGoesLeftOfTheListAtTheEdge) {
  EXPECT_EQ(PlaceTip({600, 40}, {80, 14}, 120, 1000), (ScreenPoint{600, 40}));
  EXPECT_EQ(PlaceTip({950, 40}, {80, 14}, 120, 1000), (ScreenPoint{750, 40}));
  EXPECT_TRUE(IsEntryShown(3, 0, 64, 16));
  EXPECT_FALSE(IsEntryShown(5, 0, 64, 16));
  EXPECT_FALSE(IsEntryShown(1, 2, 64, 16));
}

}  // namespace
}  // namespace kavolt::editor
