#include "pdf_test.h"

namespace kavolt::test {
namespace {

using PdfDrawing = PdfTest;

TEST_F(PdfDrawing, ShapesCoverWhatTheyShould) {
  UseBrush(kRed);
  Add(Ellipse, {0, 0, 40, 40});
  Add(RoundRect, {50, 0, 90, 40, 20, 20});
  Add(Pie, {100, 0, 140, 40, 140, 20, 120, 0});  // counter-clockwise from east to north
  Add(SetArcDirection, {2});
  Add(Chord, {0, 50, 40, 90, 40, 70, 0, 70});  // clockwise from east to west
  const Fields nested{2, 8, 4, 4, 0, 0, 40, 0, 40, 40, 0, 40, 10, 10, 30, 10, 30, 30, 10, 30};
  Add(SetViewportOrg, {50, 50});
  picture.AddBounded(PolyPolygon, nested);
  Add(SetViewportOrg, {100, 50});
  Add(SetPolyFillMode, {2});
  picture.AddBounded(PolyPolygon, nested);
  ExpectFromBothPlayers({{20, 20, kRed},
                         {7, 7, kRed},
                         {4, 4, kWhite},
                         {54, 4, kRed},
                         {50, 0, kWhite},
                         {88, 20, kRed},
                         {128, 12, kRed},
                         {112, 12, kWhite},
                         {128, 28, kWhite},
                         {20, 80, kRed},
                         {20, 60, kWhite},
                         {55, 55, kRed},
                         {70, 70, kWhite},
                         {120, 70, kRed}});
}

TEST_F(PdfDrawing, LinesFollowTheCurrentPosition) {
  UsePen(kBlue, 4);
  Add(MoveTo, {10, 10});
  picture.AddBounded(Polyline16, {2}, Pack({100, 130, 130, 130}, 2));  // leaves the position alone
  Add(Ellipse, {60, 95, 80, 115});                                     // and so does this
  picture.AddBounded(PolyPolyline16, {1, 2, 2}, Pack({60, 125, 80, 125}, 2));  // and this
  Add(LineTo, {50, 10});
  Add(AngleArc, {50, 40, 30, FloatField(90), FloatField(-90)});
  picture.AddBounded(PolyBezierTo, {3, 80, 80, 80, 80, 40, 80});
  picture.AddBounded(PolyDraw, {3, 100, 10, 130, 10, 130, 40}, "\6\2\3");
  ExpectFromBothPlayers({{30, 10, kBlue},
                         {71, 18, kBlue},
                         {29, 18, kWhite},
                         {75, 75, kBlue},
                         {115, 130, kBlue},
                         {115, 25, kBlue},
                         {90, 70, kWhite},
                         {70, 95, kBlue},
                         {70, 125, kBlue}});
}

TEST_F(PdfDrawing, ClosingAMoveThatDrewNothingLeavesNoDot) {
  UsePen(kBlue, 8);
  Add(BeginPath);
  Add(MoveTo, {10, 10});
  Add(LineTo, {40, 10});
  Add(MoveTo, {100, 100});
  Add(CloseFigure);
  Add(EndPath);
  picture.AddBounded(StrokePath);
  ExpectFromBothPlayers({{25, 10, kBlue}, {100, 100, kWhite}});
}

TEST_F(PdfDrawing, ABracketIsPaintedOnlyWhenAsked) {
  UseBrush(kGreen);
  for (const gfx::RecordType end : {AbortPath, FillPath}) {
    const int x = end == FillPath ? 60 : 0;
    Add(BeginPath);
    Add(MoveTo, {x, 0});
    picture.AddBounded(PolylineTo, {2, x + 50, 0, x + 50, 50});
    Add(CloseFigure);
    Add(EndPath);
    picture.AddBounded(end);
  }
  ExpectFromBothPlayers({{40, 10, kWhite}, {100, 10, kGreen}, {70, 40, kWhite}});
}

TEST_F(PdfDrawing, MappingsPlaceShapes) {
  UseBrush(kRed);
  Add(SaveDC);
  Add(SetMapMode, {4});  // hundredths of an inch, y upward
  Add(Rectangle, {0, 0, 25, -25});
  Add(SetMapMode, {8});
  Add(SetWindowExt, {14'400'000, 7'200'000});
  Add(ScaleWindowExt, {1, 1, 2, 1});
  Add(SetViewportExt, {144, 144});
  Add(Rectangle, {12'000'000, 12'000'000, 13'000'000, 13'000'000});
  Add(RestoreDC, {-1});
  const std::int64_t one = FloatField(1);
  Add(SetWorldTransform, {one, 0, 0, one, FloatField(100), 0});
  Add(ModifyWorldTransform, {0, one, FloatField(-1), 0, 0, 0, 2});  // a quarter turn comes first
  Add(Rectangle, {40, 0, 60, 10});
  ExpectFromBothPlayers({{16, 16, kRed},
                         {20, 20, kWhite},
                         {121, 121, kRed},
                         {128, 128, kRed},
                         {118, 118, kWhite},
                         {132, 132, kWhite},
                         {95, 50, kRed},
                         {105, 50, kWhite}});
}

TEST_F(PdfDrawing, PensAreWrittenOnceWithTheirDashes) {
  UsePen(kRed, 0, 1);
  Add(LineTo, {10, 10});
  Add(LineTo, {20, 10});
  Add(ExtCreatePen, {2, 0, 0, 0, 0, 0x12101, 4, 0, kRed, 0, 0});  // square caps, mitred, dashed
  Add(SelectObject, {2});
  Add(SetMiterLimit, {4});
  Add(LineTo, {30, 10});
  Export();
  EXPECT_THAT(Content(),
              HasSubstr("0 w\n[11\n7\n] 0 d\n1 J\n1 j\n1 0 0 SC\n0 0 m\n10 10 l\nS\n"
                        "10 10 m\n20 10 l\nS\n4 M\n4 w\n[12\n4\n] 2 d\n0 J\n0 j\n20 10 m\n"));
}

// A user style's entries are logical units, not multiples of the width; round caps still take a
// width off each dash.
TEST_F(PdfDrawing, AUserStyleKeepsItsLengths) {
  Add(ExtCreatePen, {2, 0, 0, 0, 0, 0x10207, 8, 0, kRed, 0, 2, 32, 16});  // flat caps
  Add(SelectObject, {2});
  Add(LineTo, {30, 10});
  Add(ExtCreatePen, {3, 0, 0, 0, 0, 0x10007, 8, 0, kRed, 0, 3, 32, 16, 8});  // round caps
  Add(SelectObject, {3});
  Add(LineTo, {40, 10});
  Export();
  EXPECT_THAT(Content(), HasSubstr("8 w\n[32\n16\n] 0 d\n1 j\n"));
  EXPECT_THAT(Content(), HasSubstr("[24\n24\n0\n8\n] 0 d\n1 J\n"));
}

TEST_F(PdfDrawing, ColoursAreTranslated) {
  UseBrush(kRed);
  Add(Rectangle, {0, 0, 5, 5});
  UseBrush(0x333333);
  Add(Rectangle, {0, 0, 5, 5});
  const char* expected[][2] = {{"1 0 0", "0.2 0.2 0.2"}, {"0 1 1", "0.8 0.8 0.8"},
                               {"1 0 0", "0.8 0.8 0.8"}, {"0.3", "0.2"},
                               {"0.7", "0.8"},           {"1 0 0", "0.2 0.2 0.2"}};
  for (int mode = 0; const auto& colors : expected) {
    Export("[PDF]\nColor Translation=" + std::to_string(mode++));
    for (const std::string color : colors)
      EXPECT_THAT(Content(), HasSubstr('\n' + color + " sc\n"));
  }
  ExpectPixels({{50, 50, kBlack}}, "[PDF]\nColor Translation=1\nBackground=1");
}

TEST_F(PdfDrawing, ObjectsOutliveTheirSlotsWhileASavedStateHasThem) {
  Add(CreatePalette, {4, 0x300 | 1 << 16, kRed});
  Add(ResizePalette, {4, 2});
  Add(SetPaletteEntries, {4, 1, 2, kBlue, kGreen});
  Add(SelectPalette, {4});
  UseBrush(gfx::kPaletteIndex | 1);
  Add(SaveDC);
  Add(DeleteObject, {1});
  Add(Rectangle, {0, 0, 20, 20});
  Add(RestoreDC, {-1});
  Add(Rectangle, {30, 0, 50, 20});
  Add(SetRop2, {4});
  Add(Rectangle, {60, 0, 80, 20});
  ExpectFromBothPlayers({{10, 10, kWhite}, {40, 10, kBlue}, {70, 10, kYellow}});
}

TEST_F(PdfDrawing, HatchesShowOverTheirBackground) {
  Add(SetBkMode, {2});
  Add(SetBkColor, {kYellow});
  for (int hatch = 0; hatch < 6; ++hatch) {
    UseBrush(kBlue, 2, hatch);
    Add(Rectangle, {24 * hatch, 0, 24 * hatch + 24, 40});
  }
  UseBrush(kBlack);  // the colour that "cs" sets, and that was in force before the hatches
  Add(Rectangle, {0, 60, 20, 80});
  for (const std::string_view settings : {std::string_view(), kRasterPage}) {
    ExpectPixels({{10, 70, kBlack}}, settings);
    const Image page = Render(4);
    for (int hatch = 0; hatch < 6; ++hatch) {
      std::map<Color, int> count;
      for (int i = 0; i < 64 * 64; ++i) ++count[page.At(96 * hatch + 16 + i % 64, 16 + i / 64)];
      EXPECT_GT(count[kBlue], 60) << hatch << settings;
      EXPECT_GT(count[kYellow], 2000) << hatch << settings;
    }
  }
}

TEST_F(PdfDrawing, BitmapBrushesTileUpright) {
  const auto fill = [&](gfx::RecordType type, const Dib& dib, int x) {
    const std::string header = dib.Header();
    picture.Add(type, {1, 0, 32, std::ssize(header), 32 + std::ssize(header), std::ssize(dib.bits)},
                header + dib.bits);
    Add(SelectObject, {1});
    Add(Rectangle, {x, 0, x + 48, 48});
  };
  std::vector<Color> halves(64, kGreen);
  std::fill_n(halves.begin(), 32, kRed);
  fill(CreateDIBPatternBrush, Dib::TrueColor(8, halves), 0);
  Add(SetTextColor, {kBlue});
  Add(SetBkColor, {kYellow});
  fill(CreateMonoBrush, {8, 8, 1, Pack(Fields(8, 0x0F))}, 48);
  ExpectFromBothPlayers({{9, 9, kRed}, {9, 13, kGreen}, {57, 9, kBlue}, {61, 9, kYellow}});
}

TEST_F(PdfDrawing, WhatPdfCannotExpressMakesThePageAnImage) {
  FillPage(kRed);
  Add(SetRop2, {7});  // exclusive or
  UseBrush(kWhite);
  Add(Ellipse, {20, 20, 60, 60});
  ExpectPixels({{40, 40, kCyan}, {21, 21, kRed}}, "[PDF]\nDestRastOperRes=144");
  EXPECT_THAT(Tool("pdfimages -list out.pdf"), testing::ContainsRegex(" 288 +288 +rgb"));

  NewPicture();
  UsePen(kBlack, 2);
  Add(Ellipse, {20, 20, 60, 60});
  UseBrush(kGreen);
  Add(ExtFloodFill, {40, 40, kBlack, 0});
  UseBrush(kBlue);
  Add(ExtFloodFill, {0, 0, kWhite, 1});
  ExpectPixels({{30, 30, kGreen}, {100, 100, kBlue}, {20, 40, kBlack}});

  NewPicture();
  UseFont({.height = -150});
  Add(BeginPath);
  AddText(0, 0, u"I");
  Add(EndPath);
  Add(SelectClipPath, {1});
  FillPage(kRed);
  ExpectPixels({{21, 80, kRed}, {60, 80, kWhite}});
}

}  // namespace
}  // namespace kavolt::test
