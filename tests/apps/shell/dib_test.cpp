#include "apps/shell/dib/dib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::shell {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i, value >>= 8) bytes.push_back(static_cast<std::uint8_t>(value));
}

// A bitmap file laid out by hand: file header, information or core header, colour table, bits.
struct FileSpec {
  std::int64_t width = 4;
  std::int64_t height = 2;
  int bitCount = 8;
  bool core = false;
  int colors = 256;
  std::uint32_t usedColors = 0;
  std::size_t bitBytes = 8;  // all rows of a 4 x 2 bitmap at 8 bits
  std::uint16_t type = 19778;
};

Bytes MakeFile(const FileSpec& spec) {
  const std::size_t headerSize = spec.core ? 12 : 40;
  const std::size_t offset = 14 + headerSize + std::size_t(spec.colors) * (spec.core ? 3 : 4);
  Bytes file;
  Put(file, spec.type, 2);
  Put(file, offset + spec.bitBytes, 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  Put(file, headerSize, 4);
  if (spec.core) {
    Put(file, std::uint64_t(spec.width), 2);
    Put(file, std::uint64_t(spec.height), 2);
    Put(file, 1, 2);
    Put(file, std::uint64_t(spec.bitCount), 2);
  } else {
    Put(file, std::uint64_t(spec.width), 4);
    Put(file, std::uint64_t(spec.height), 4);
    Put(file, 1, 2);
    Put(file, std::uint64_t(spec.bitCount), 2);
    Put(file, 0, 16);
    Put(file, spec.usedColors, 4);
    Put(file, 0, 4);
  }
  for (int i = 0; i < spec.colors; ++i) {
    Put(file, 10 + i, 1);  // blue
    Put(file, 20 + i, 1);  // green
    Put(file, 30 + i, 1);  // red
    if (!spec.core) Put(file, 7, 1);
  }
  for (std::size_t i = 0; i < spec.bitBytes; ++i) file.push_back(static_cast<std::uint8_t>(i));
  return file;
}

bool ReadInto(CKKDIB& bitmap, const Bytes& file) {
  std::istringstream stream(std::string(file.begin(), file.end()));
  return bitmap.Read(stream);
}

std::string Written(const CKKDIB& bitmap) {
  std::ostringstream stream;
  EXPECT_TRUE(bitmap.Write(stream));
  return stream.str();
}

TEST(Dib, StartsAsSixteenSquareGreyRamp) {
  const CKKDIB bitmap;
  EXPECT_EQ(bitmap.GetBounds(), (DibRect{0, 0, 16, 16}));
  EXPECT_EQ(bitmap.Color(200), (PaletteEntry{200, 200, 200}));
  EXPECT_EQ(bitmap.Bits().size(), 16u * 16u);
}

TEST(Dib, WritesFixedLayoutAndReadsItBack) {
  CKKDIB bitmap;
  ASSERT_TRUE(bitmap.Create(5, 3));  // rows of 5 bytes are padded to 8
  *bitmap.PixelAddress(4, 0) = 9;
  *bitmap.PixelAddress(0, 2) = 7;
  const std::string file = Written(bitmap);
  ASSERT_EQ(file.size(), 1078u + 8 * 3);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(std::uint8_t(file[10]) | std::uint8_t(file[11]) << 8, 1078);
  EXPECT_EQ(std::uint8_t(file[1078 + 0]), 7);       // bottom row first
  EXPECT_EQ(std::uint8_t(file[1078 + 16 + 4]), 9);  // top row last

  CKKDIB back;
  ASSERT_TRUE(ReadInto(back, Bytes(file.begin(), file.end())));
  EXPECT_EQ(back.Header(), bitmap.Header());
  EXPECT_EQ(back.Bits(), bitmap.Bits());
}

TEST(Dib, ReadsCoreHeaderAndLowDepths) {
  CKKDIB core;
  ASSERT_TRUE(ReadInto(
      core,
      MakeFile(
          {.width = 9, .height = 8, .bitCount = 1, .core = true, .colors = 2, .bitBytes = 32})));
  EXPECT_EQ(core.GetWidth(), 9);
  EXPECT_EQ(core.ColorCount(), 2);
  EXPECT_EQ(core.Header()[0], 40);
  EXPECT_EQ(core.Color(1), (PaletteEntry{31, 21, 11}));
  EXPECT_EQ(core.Header()[40 + 4 + 3], 0);  // the reserved byte of a converted entry

  CKKDIB fourBit;
  ASSERT_TRUE(ReadInto(
      fourBit,
      MakeFile(
          {.width = 3, .height = 2, .bitCount = 4, .colors = 5, .usedColors = 5, .bitBytes = 8})));
  EXPECT_EQ(fourBit.ColorCount(), 5);
  EXPECT_EQ(fourBit.Stride(), 4u);
  EXPECT_EQ(fourBit.Header()[40 + 4 * 5], 0);  // entries beyond the count stay empty
  // The pixel operations count a byte a pixel, which a 4-bit bitmap is not.
  EXPECT_EQ(fourBit.PixelAddress(0, 0), nullptr);
  std::ostringstream out;
  EXPECT_FALSE(fourBit.Write(out));
}

TEST(Dib, RefusesDamagedFilesAndKeepsWhatItHad) {
  const struct {
    const char* what;
    FileSpec spec;
  } cases[] = {
      {"short bits", {.bitBytes = 7}},
      {"zero width", {.width = 0}},
      {"negative height", {.height = -2}},
      {"huge width", {.width = 0x7fffffff}},
      {"not BM", {.type = 0x4d43}},
      {"16 bits", {.bitCount = 16, .colors = 0}},
      {"short colour table", {.colors = 100, .bitBytes = 0}},
  };
  for (const auto& c : cases) {
    CKKDIB bitmap;
    const Bytes before = bitmap.Bits();
    EXPECT_FALSE(ReadInto(bitmap, MakeFile(c.spec))) << c.what;
    EXPECT_EQ(bitmap.Bits(), before) << c.what;
    EXPECT_EQ(bitmap.GetWidth(), 16) << c.what;
  }
  Bytes headerSize = MakeFile({});
  headerSize[14] = 41;
  CKKDIB bitmap;
  EXPECT_FALSE(ReadInto(bitmap, headerSize));
  EXPECT_FALSE(ReadInto(bitmap, Bytes(headerSize.begin(), headerSize.begin() + 20)));
}

TEST(Dib, CountsColoursOfHeaders) {
  const auto header = [](int bits, std::uint32_t used) {
    Bytes file = MakeFile({.bitCount = bits, .colors = 0, .usedColors = used});
    return Bytes(file.begin() + 14, file.begin() + 54);
  };
  EXPECT_EQ(CKKDIB::ColorCount(header(8, 300)), 256);
  EXPECT_EQ(CKKDIB::ColorCount(header(8, 17)), 17);
  EXPECT_EQ(CKKDIB::ColorCount(header(4, 0)), 16);
  EXPECT_EQ(CKKDIB::ColorCount(header(24, 0)), 0);
  EXPECT_EQ(CKKDIB::ColorCount(header(24, 3)), 3);

  CKKDIB trueColor;
  ASSERT_TRUE(ReadInto(
      trueColor, MakeFile({.width = 2, .height = 1, .bitCount = 24, .colors = 0, .bitBytes = 8})));
  CKKDIBPal palette;
  EXPECT_FALSE(palette.Create(trueColor));
}

TEST(Dib, PixelAddressCountsRowsFromTheTop) {
  CKKDIB bitmap;
  ASSERT_TRUE(bitmap.Create(3, 2));
  EXPECT_EQ(bitmap.PixelAddress(3, 0), nullptr);
  EXPECT_EQ(bitmap.PixelAddress(0, 2), nullptr);
  EXPECT_EQ(bitmap.PixelAddress(-1, 0), nullptr);
  EXPECT_EQ(bitmap.PixelAddress(0, 0), bitmap.Bits().data() + 4);  // the last stored row
}

// 0 1 2 3 / 4 5 6 7 / ... counted from the top left.
CKKDIB Numbered(int width, int height) {
  CKKDIB bitmap;
  bitmap.Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *bitmap.PixelAddress(x, y) = std::uint8_t(y * width + x);
  return bitmap;
}

std::vector<int> Pixels(const CKKDIB& bitmap) {
  std::vector<int> pixels;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x) pixels.push_back(*bitmap.PixelAddress(x, y));
  return pixels;
}

TEST(Dib, CopiesRectanglesClippedToBothBitmaps) {
  const CKKDIB source = Numbered(4, 3);
  const struct {
    const char* what;
    int xTo, yTo, width, height, xFrom, yFrom, transparent;
    std::vector<int> expected;  // the 3 x 2 target, which starts as 100s
  } cases[] = {
      {"inside", 1, 0, 2, 2, 1, 1, -1, {100, 5, 6, 100, 9, 10}},
      {"too wide for the target", 1, 1, 4, 1, 0, 0, -1, {100, 100, 100, 100, 0, 1}},
      {"too wide for the source", 0, 0, 9, 1, 2, 0, -1, {2, 3, 100, 100, 100, 100}},
      {"rows above both", 0, -1, 1, 3, 0, -1, -1, {0, 100, 100, 4, 100, 100}},
      {"start outside", 0, 0, 2, 3, 0, 0, -1, {100, 100, 100, 100, 100, 100}},
      {"negative size", 0, 0, -2, 1, 0, 0, -1, {100, 100, 100, 100, 100, 100}},
      {"transparent", 0, 0, 3, 1, 0, 0, 1, {0, 100, 2, 100, 100, 100}},
  };
  for (const auto& c : cases) {
    CKKDIB target;
    target.Create(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) *target.PixelAddress(x, y) = 100;
    source.CopyRect(target, c.xTo, c.yTo, c.width, c.height, c.xFrom, c.yFrom, c.transparent);
    EXPECT_EQ(Pixels(target), c.expected) << c.what;
  }
}

TEST(Dib, TransparentIndex255KeepsTarget) {
  CKKDIB source;
  source.Create(2, 1);
  *source.PixelAddress(0, 0) = 255;
  *source.PixelAddress(1, 0) = 3;
  CKKDIB target = Numbered(2, 1);
  *target.PixelAddress(0, 0) = 42;
  source.CopyRect(target, 0, 0, 2, 1, 0, 0, 255);
  EXPECT_EQ(Pixels(target), (std::vector<int>{42, 3}));
}

TEST(Dib, RemapsPixelsOntoNearestPaletteColours) {
  CKKDIB bitmap = Numbered(4, 1);
  *bitmap.PixelAddress(3, 0) = 250;
  CKKDIB twoColors;
  ASSERT_TRUE(ReadInto(
      twoColors,
      MakeFile(
          {.width = 8, .height = 6, .bitCount = 1, .core = true, .colors = 2, .bitBytes = 24})));
  CKKDIBPal palette;
  ASSERT_TRUE(palette.Create(twoColors));  // (30, 20, 10) and (31, 21, 11) as red, green, blue
  ASSERT_EQ(palette.Entries().size(), 2u);
  EXPECT_FALSE(bitmap.RemapToPalette(nullptr));
  ASSERT_TRUE(bitmap.RemapToPalette(&palette));
  // The grey values 0 to 2 lie nearer (30, 20, 10); 250 lies nearer (31, 21, 11).
  EXPECT_EQ(Pixels(bitmap), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(bitmap.Color(1), (PaletteEntry{31, 21, 11}));
  EXPECT_EQ(bitmap.Color(2), (PaletteEntry{2, 2, 2}));
  EXPECT_EQ(bitmap.Header()[32], 0);  // used colours: 256 = 0x100
  EXPECT_EQ(bitmap.Header()[33], 1);
}

TEST(Dib, ResourceIsCopiedNotChanged) {
  CKKDIB original = Numbered(4, 2);
  const std::string file = Written(original);
  RegisterDibResource(4711, {file.begin(), file.end()});
  CKKDIB bitmap;
  ASSERT_TRUE(bitmap.LoadFromResource(4711));
  EXPECT_EQ(bitmap.Bits(), original.Bits());
  CKKDIBPal palette;
  palette.Create(CKKDIB{});
  *bitmap.PixelAddress(0, 0) = 77;
  EXPECT_EQ(std::string(FindDibResource(4711)->begin(), FindDibResource(4711)->end()), file);
  EXPECT_FALSE(bitmap.LoadFromResource(4712));
}

TEST(Dib, FailedSaveKeepsTheOldFile) {
  test::Sandbox sandbox;
  test::ScriptedMessenger messenger;
  const CKKDIB eightBit = Numbered(3, 3);
  ASSERT_TRUE(eightBit.SaveToFile("picture.bmp"));
  const std::string saved = test::ReadFile("picture.bmp");
  CKKDIB fromFile;
  ASSERT_TRUE(fromFile.LoadFromFile("picture.bmp"));
  EXPECT_EQ(fromFile.Bits(), eightBit.Bits());

  CKKDIB fourBit;
  ASSERT_TRUE(ReadInto(fourBit, MakeFile({.width = 3, .height = 2, .bitCount = 4, .colors = 16})));
  EXPECT_FALSE(fourBit.SaveToFile("picture.bmp"));
  EXPECT_EQ(test::ReadFile("picture.bmp"), saved);
  EXPECT_FALSE(CKKDIB().SaveToFile("missing-folder/picture.bmp"));
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_EQ(messenger.asked[0].text, "Failed to save file");
  EXPECT_EQ(messenger.asked[1].text, "Failed to open file");
  EXPECT_FALSE(fromFile.LoadFromFile("absent.bmp"));
  EXPECT_FALSE(fromFile.LoadFromFile(""));  // no one to ask
  EXPECT_EQ(messenger.asked.size(), 2u);
}

}  // namespace
}  // namespace kavolt::shell
