// Metafiles decoded and played into pixels, and the regions that clip them.

#include <gmock/gmock.h>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font_library.h"
#include "platform/gfx/mapping.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/raster_player.h"
#include "platform/gfx/region.h"
#include "support/metafile_builder.h"

namespace kavolt::gfx {
namespace {

using test::MetafileBuilder;
using testing::ElementsAre;
using Type = RecordType;

platform::Bytes BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CEmf Load(const MetafileBuilder& builder) {
  const std::string bytes = builder.Bytes();
  std::optional<CEmf> metafile = CEmf::Load(BytesOf(bytes));
  EXPECT_TRUE(metafile);
  return metafile ? std::move(*metafile) : CEmf{};
}

// Each kind of record becomes its own body. Records that have no effect or are damaged are
// dropped, and the others keep their place among all records of the file.
TEST(Metafile, DecodesEachRecordByItsType) {
  MetafileBuilder builder;
  builder.Add(Type::SaveDC)
      .Add(Type::SetMapMode, {8})
      .Add(Type::MoveTo, {3, -4})
      .Add(static_cast<Type>(120), {1, 2})  // a type that draws nothing
      .Add(Type::Rectangle, {1, 2})         // too short to hold its box
      .Add(Type::Rectangle, {1, 2, 30, 40})
      .AddBounded(Type::Polyline16, {2}, test::Pack({5, -6, 7, 8}, 2))
      .Add(Type::SetPixel, {9, 10, 0x0000FF});
  const CEmf metafile = Load(builder);

  std::vector<std::uint32_t> indices;
  for (const CEmfRecord& record : metafile.records) indices.push_back(record.index);
  EXPECT_THAT(indices, ElementsAre(1, 2, 3, 6, 7, 8, 9));
  const auto& records = metafile.records;
  EXPECT_EQ(std::get<record::Command>(records[0].body).type, Type::SaveDC);
  EXPECT_EQ(std::get<record::Command>(records[1].body).value, 8u);
  EXPECT_EQ(std::get<record::PointCommand>(records[2].body).point, (Point{3, -4}));
  EXPECT_EQ(std::get<record::BoxShape>(records[3].body).box, (IntRect{1, 2, 30, 40}));
  const auto& poly = std::get<record::Poly>(records[4].body);
  EXPECT_EQ(poly.type, Type::Polyline);  // short points are widened
  EXPECT_THAT(poly.points, ElementsAre(IntPoint{5, -6}, IntPoint{7, 8}));
  EXPECT_EQ(std::get<record::Pixel>(records[5].body).color, Rgb(0xFF, 0, 0));
  EXPECT_EQ(std::get<record::Command>(records[6].body).type, Type::Eof);
}

TEST(Metafile, ABrokenChainOfRecordsLosesThePicture) {
  MetafileBuilder builder;
  builder.Add(Type::SaveDC);
  std::string bytes = builder.Bytes();
  bytes[88 + 4] = 100;  // the first record's size now runs past the end
  EXPECT_FALSE(CEmf::Load(BytesOf(bytes)));
  EXPECT_FALSE(CEmf::Load(BytesOf(bytes.substr(0, 40))));
}

// A pixel of the device is a point, so the canvas has the metafile's pixels.
TEST(RasterPlayer, FillsAndOutlinesARectangle) {
  constexpr std::int64_t kBrush = 1;
  constexpr Color kRed = Rgb(0xFF, 0, 0);
  MetafileBuilder builder;
  builder.Add(Type::CreateBrushIndirect, {kBrush, 0, kRed, 0})
      .Add(Type::SelectObject, {kBrush})
      .Add(Type::Rectangle, {10, 20, 60, 50});
  const CEmf metafile = Load(builder);
  FontLibrary fonts;
  Canvas canvas({MetafileBuilder::kSide, MetafileBuilder::kSide});
  RasterPlayer(metafile, fonts, canvas).PlayRecords();

  EXPECT_EQ(canvas.At({30, 30}), kRed);
  // The default pen: one pixel wide, on the edge, which lies between two pixels.
  EXPECT_THAT((std::array{canvas.At({9, 30}), canvas.At({10, 30})}), testing::Contains(kBlack));
  EXPECT_THAT((std::array{canvas.At({30, 19}), canvas.At({30, 20})}), testing::Contains(kBlack));
  EXPECT_EQ(canvas.At({8, 30}), kWhite);
  EXPECT_EQ(canvas.At({70, 30}), kWhite);
  EXPECT_EQ(canvas.At({30, 60}), kWhite);
}

TEST(Region, CombinesInEachMode) {
  const Region a(IntRect{0, 0, 10, 10});
  const Region b(IntRect{5, 5, 15, 15});
  const auto area = [](const Region& region) {
    std::int64_t sum = 0;
    for (const IntRect& rect : region.Rects()) sum += std::int64_t{rect.Width()} * rect.Height();
    return sum;
  };
  EXPECT_EQ(area(a.Combined(b, CombineMode::And)), 25);
  EXPECT_EQ(area(a.Combined(b, CombineMode::Or)), 175);
  EXPECT_EQ(area(a.Combined(b, CombineMode::Xor)), 150);
  EXPECT_EQ(area(a.Combined(b, CombineMode::Difference)), 75);
  EXPECT_EQ(a.Combined(b, CombineMode::Copy).Bounds(), (IntRect{5, 5, 15, 15}));  // replaced
  EXPECT_EQ(a.Moved({-3, 4}).Bounds(), (IntRect{-3, 4, 7, 14}));
}

// Window onto viewport: logical (x, y) goes to org' + (x - org) * viewport / window.
TEST(Mapping, MapsTheWindowOntoTheViewport) {
  Mapping mapping;
  mapping.SetMapMode(8, {1, 1});
  mapping.SetWindowOrg({100, 100});
  mapping.SetWindowExt({200, -100});
  mapping.SetViewportOrg({10, 20});
  mapping.SetViewportExt({400, 400});
  const Matrix toDevice = mapping.LogicalToDevice();
  EXPECT_EQ(toDevice.Apply({150, 50}), (Point{110, 220}));
  EXPECT_FALSE(mapping.IsYAxisDown());
}

}  // namespace
}  // namespace kavolt::gfx
