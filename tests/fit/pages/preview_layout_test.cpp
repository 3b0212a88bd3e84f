#include "fit/pages/preview_layout.h"

#include <gtest/gtest.h>

namespace kavolt::fit {
namespace {

TEST(PreviewLayout, TheEquationControlKeepsTheAspectAtItsHeight) {
  struct Case {
    PreviewSize header;
    int width;  // in a control 100 pixels high
  };
  for (const Case& c : std::initializer_list<Case>{
           {{2000, 1000, 1440}, 200},  // twice as wide: wider than the control, which clips it
           {{500, 1000, 1440}, 50},
           {{1000, 1000, 96}, 100},
       }) {
    const auto extent = FitToHeight(c.header, 100);
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->width, c.width);
    EXPECT_EQ(extent->height, 100);
  }
}

TEST(PreviewLayout, TheDisplayDrawsAt124PixelsPerInch) {
  const auto pixels = PicturePixels({2880, 720, 1440});
  ASSERT_TRUE(pixels.has_value());
  EXPECT_EQ(pixels->width, 248);
  EXPECT_EQ(pixels->height, 62);

  // Wider than an area of 200 x 100 with 8-pixel characters: a horizontal bar only, which
  // leaves 84 pixels of height.
  const ScrollExtent bars = PictureScrollRanges(*pixels, {200, 100}, 16, 8, 16);
  EXPECT_TRUE(bars.horizontal);
  EXPECT_FALSE(bars.vertical);
  EXPECT_EQ(bars.maxColumn, 248 / 8 - 200 / 8);
  EXPECT_EQ(bars.maxLine, 0);
  EXPECT_EQ(bars.visibleColumns, 25);
  EXPECT_EQ(bars.visibleLines, 84 / 16);

  // Higher too: the columns are counted in what the vertical bar leaves.
  const ScrollExtent both = PictureScrollRanges({248, 300}, {200, 100}, 16, 8, 16);
  EXPECT_TRUE(both.vertical);
  EXPECT_EQ(both.maxColumn, 248 / 8 - 184 / 8);
  EXPECT_EQ(both.maxLine, 300 / 16 - 84 / 16);

  // Smaller than the area: no bars, nothing to scroll.
  const ScrollExtent none = PictureScrollRanges({62, 31}, {200, 100}, 16, 8, 16);
  EXPECT_FALSE(none.horizontal || none.vertical);
  EXPECT_EQ(none.maxColumn + none.maxLine, 0);
}

TEST(PreviewLayout, HeadersOfNoSizeOrResolutionCountAsMissing) {
  for (PreviewSize header :
       {PreviewSize{0, 10, 1440}, PreviewSize{10, 0, 1440}, PreviewSize{10, 10, 0},
        PreviewSize{-5, 10, 1440}, PreviewSize{10, 10, -96}}) {
    EXPECT_FALSE(PicturePixels(header).has_value());
    EXPECT_FALSE(FitToHeight(header, 100).has_value());
  }
}

}  // namespace
}  // namespace kavolt::fit
