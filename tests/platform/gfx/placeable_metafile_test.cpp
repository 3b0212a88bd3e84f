// Placeable metafiles decoded and played into pixels.

#include "platform/gfx/placeable_metafile.h"

#include <gmock/gmock.h>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font_library.h"
#include "platform/gfx/raster_player.h"

namespace kavolt::gfx {
namespace {

constexpr Color kRed = Rgb(0xFF, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 0xFF);

// Writes a placeable metafile of 16-bit words.
class PlaceableBuilder {
 public:
  PlaceableBuilder(std::array<std::int16_t, 4> box, std::int16_t unitsPerInch) {
    Long(0x9AC6CDD7);
    Word(0);
    for (const std::int16_t edge : box) Word(edge);
    Word(unitsPerInch);
    Long(0);
    Word(0);                                    // checksum
    for (int word : {1, 9, 0x300}) Word(word);  // kind, header words, version
    Long(0);
    Word(0);
    Long(0);
    Word(0);
  }

  PlaceableBuilder& Add(std::uint16_t function, std::vector<std::int32_t> words) {
    Long(3 + static_cast<std::uint32_t>(words.size()));
    Word(function);
    for (const std::int32_t word : words) Word(word);
    return *this;
  }
  // A colour takes two words.
  static std::vector<std::int32_t> Color(gfx::Color color) {
    return {static_cast<std::int32_t>(color & 0xFFFF), static_cast<std::int32_t>(color >> 16)};
  }

  std::string Bytes() const { return bytes_ + std::string("\3\0\0\0\0\0", 6); }
  std::string& Raw() { return bytes_; }

 private:
  void Word(std::int32_t word) {
    bytes_.push_back(static_cast<char>(word & 0xFF));
    bytes_.push_back(static_cast<char>(word >> 8 & 0xFF));
  }
  void Long(std::uint32_t value) {
    Word(static_cast<std::int32_t>(value & 0xFFFF));
    Word(static_cast<std::int32_t>(value >> 16));
  }

  std::string bytes_;
};

constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kCreateBrush = 0x02FC;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kCreatePen = 0x02FA;

std::vector<std::int32_t> Brush(Color color) {
  std::vector<std::int32_t> words{0};
  for (const std::int32_t word : PlaceableBuilder::Color(color)) words.push_back(word);
  words.push_back(0);
  return words;
}

Canvas Play(const std::string& bytes, IntPoint size) {
  const auto metafile = LoadPlaceableMetafile(platform::AsBytes(bytes));
  EXPECT_TRUE(metafile);
  Canvas canvas(size);
  FontLibrary fonts;
  if (metafile) RasterPlayer(*metafile, fonts, canvas).PlayRecords();
  return canvas;
}

// The box fills the canvas, whatever the units per inch, and the file's own window maps onto it.
// The object table reuses the lowest free place, as the file expects.
TEST(PlaceableMetafile, FillsTheCanvasWithItsBox) {
  PlaceableBuilder builder({0, 0, 2000, 1000}, 1440);
  builder.Add(kSetWindowOrg, {0, 0})
      .Add(kSetWindowExt, {100, 200})    // y first
      .Add(kCreatePen, {5, 0, 0, 0, 0})  // a null pen
      .Add(kSelectObject, {0})
      .Add(kCreateBrush, Brush(kRed))
      .Add(kDeleteObject, {1})
      .Add(kCreateBrush, Brush(kBlue))  // takes the place of the red one
      .Add(kSelectObject, {1})
      .Add(kRectangle, {50, 100, 0, 0});  // bottom, right, top, left: the left half's top half
  const Canvas canvas = Play(builder.Bytes(), {200, 100});

  EXPECT_EQ(canvas.At({50, 25}), kBlue);
  EXPECT_EQ(canvas.At({150, 25}), kWhite);
  EXPECT_EQ(canvas.At({50, 75}), kWhite);
}

TEST(PlaceableMetafile, DropsADamagedRecordAndKeepsTheRest) {
  PlaceableBuilder builder({0, 0, 100, 100}, 100);
  builder.Add(kCreateBrush, Brush(kRed))
      .Add(kSelectObject, {0})
      .Add(0x0324, {500, 1, 2})  // a polygon of more points than it holds
      .Add(kRectangle, {100, 100, 0, 0});
  EXPECT_EQ(Play(builder.Bytes(), {10, 10}).At({5, 5}), kRed);
}

// A header that cannot place the picture, or records that run past the end, lose the picture.
TEST(PlaceableMetafile, RefusesWhatCannotBePlaced) {
  const struct {
    std::array<std::int16_t, 4> box;
    std::int16_t unitsPerInch;
  } kBadHeaders[] = {
      {{0, 0, 100, 100}, 0}, {{0, 0, 100, 100}, -5}, {{0, 0, 0, 100}, 96}, {{0, 0, 100, -3}, 96}};
  for (const auto& header : kBadHeaders) {
    const std::string bytes = PlaceableBuilder(header.box, header.unitsPerInch).Bytes();
    EXPECT_FALSE(ReadPlaceableHeader(platform::AsBytes(bytes)));
    EXPECT_FALSE(LoadPlaceableMetafile(platform::AsBytes(bytes)));
  }

  PlaceableBuilder sound({0, 0, 100, 100}, 96);
  const auto header = ReadPlaceableHeader(platform::AsBytes(sound.Bytes()));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->box.right, 100);
  EXPECT_EQ(header->unitsPerInch, 96);

  std::string wrongKey = sound.Bytes();
  wrongKey[0] = 0;
  EXPECT_FALSE(LoadPlaceableMetafile(platform::AsBytes(wrongKey)));

  sound.Add(kRectangle, {10, 10, 0, 0});
  std::string broken = sound.Bytes();
  broken[40] = 100;  // the record now runs past the end
  EXPECT_FALSE(LoadPlaceableMetafile(platform::AsBytes(broken)));
  EXPECT_FALSE(LoadPlaceableMetafile(platform::AsBytes(broken.substr(0, 30))));
}

}  // namespace
}  // namespace kavolt::gfx
