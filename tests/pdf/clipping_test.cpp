#include "pdf_test.h"

namespace kavolt::test {
namespace {

enum Mode { kAnd = 1, kOr, kXor, kDifference, kCopy };

class PdfClipping : public PdfTest {
 protected:
  void SelectRegion(Mode mode, const Fields& rects) {
    const std::string data = RegionData(rects);
    picture.Add(ExtSelectClipRgn, {std::ssize(data), mode}, data);
  }

  void SelectEllipse(Mode mode, const Fields& box) {
    Add(BeginPath);
    Add(Ellipse, box);
    Add(EndPath);
    Add(SelectClipPath, {mode});
  }

  void ResetClip() { Add(ExtSelectClipRgn, {0, kCopy}); }
};

TEST_F(PdfClipping, ClipsAccumulateAndEndWithTheirLevel) {
  Add(SaveDC);
  Add(IntersectClipRect, {20, 0, 144, 144});
  Add(IntersectClipRect, {0, 20, 144, 144});
  Add(ExcludeClipRect, {60, 60, 80, 80});
  SelectEllipse(kAnd, {-144, -144, 144, 144});
  FillPage(kRed);
  Add(RestoreDC, {-1});
  UseBrush(kBlue);
  Add(Rectangle, {0, 0, 10, 10});
  Add(IntersectClipRect, {1, 2, 3, 4});  // Nothing is drawn under it.
  ExpectFromBothPlayers({{30, 30, kRed},
                         {15, 30, kWhite},
                         {30, 15, kWhite},
                         {70, 70, kWhite},
                         {130, 130, kWhite},
                         {5, 5, kBlue}});
  Export();
  EXPECT_THAT(Content(), Not(HasSubstr("1 142 m")));
}

TEST_F(PdfClipping, EveryModeCombinesRegionsAndPaths) {
  // Whether the first area alone, both, and the second alone are painted.
  const std::pair<Mode, std::array<bool, 3>> cases[] = {{kAnd, {0, 1, 0}},
                                                        {kOr, {1, 1, 1}},
                                                        {kXor, {1, 0, 1}},
                                                        {kDifference, {1, 0, 0}},
                                                        {kCopy, {0, 1, 1}}};
  for (const auto& [mode, painted] : cases) {
    SCOPED_TRACE(mode);
    NewPicture();
    std::vector<Probe> probes{{42, 82, kWhite}, {130, 30, kWhite}};
    for (const int top : {0, 80}) {
      Add(SaveDC);
      Add(IntersectClipRect, {0, top + 20, 70, top + 40});
      const Fields box{40, top, 120, top + 60};
      top == 0 ? SelectRegion(mode, box) : SelectEllipse(mode, box);
      FillPage(kRed);
      Add(RestoreDC, {-1});
      for (int i = 0; i < 3; ++i)
        probes.push_back({20 + 40 * i, top + 30, painted[i] ? kRed : kWhite});
    }
    ExpectFromBothPlayers(probes);
  }
}

TEST_F(PdfClipping, OffsetsAndTheMetaRegionHold) {
  Add(SaveDC);
  Add(IntersectClipRect, {-20, 0, 20, 20});
  Add(OffsetClipRgn, {60, 0});
  FillPage(kRed);
  Add(RestoreDC, {-1});
  SelectRegion(kCopy, {0, 100, 50, 144});  // a first copy, after region mode became necessary
  Add(SetMetaRgn);
  SelectRegion(kCopy, {0, 0, 20, 144});
  ResetClip();
  FillPage(kBlue);
  ExpectFromBothPlayers({{45, 10, kRed}, {10, 10, kWhite}, {40, 120, kBlue}, {60, 120, kWhite}});
}

TEST_F(PdfClipping, AnEmptyRegionHidesEverythingAndAResetNothing) {
  SelectRegion(kAnd, {});
  FillPage(kRed);
  AddText(10, 10, u"hidden");
  Export();
  EXPECT_EQ(Render().InkCount(), 0);
  ResetClip();
  UseBrush(kBlue);
  Add(Rectangle, {0, 0, 10, 10});
  ExpectFromBothPlayers({{5, 5, kBlue}, {50, 50, kWhite}});
}

TEST_F(PdfClipping, TextAloneIsClipped) {
  Add(IntersectClipRect, {0, 0, 40, 144});
  UseFont({});
  AddText(0, 10, u"MMMMMMMM");
  Export();
  EXPECT_NEAR(Render().InkBounds().right, 40, 2);
}

TEST_F(PdfClipping, RegionsArePainted) {
  const auto paint = [&](gfx::RecordType type, int x, Fields fields) {
    const std::string data = RegionData({x, 10, x + 20, 30, x, 30, x + 10, 50});
    fields.insert(fields.begin(), std::ssize(data));
    picture.AddBounded(type, fields, data);
  };
  FillPage(kRed);
  Add(CreateBrushIndirect, {4, 0, kGreen, 0});
  UseBrush(kBlue);
  paint(FillRgn, 0, {4});
  paint(PaintRgn, 30, {});
  paint(InvertRgn, 60, {});
  paint(FrameRgn, 90, {4, 3, 3});
  Add(SetRop2, {15});  // or
  paint(FillRgn, 120, {4});
  ExpectFromBothPlayers({{5, 40, kGreen},
                         {15, 40, kRed},
                         {35, 40, kBlue},
                         {65, 40, kCyan},
                         {75, 40, kRed},
                         {91, 20, kGreen},
                         {100, 20, kRed},
                         {95, 30, kRed},
                         {125, 40, kYellow},
                         {135, 40, kRed}});
}

}  // namespace
}  // namespace kavolt::test
