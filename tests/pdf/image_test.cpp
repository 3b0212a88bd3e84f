#include <random>

#include "pdf_test.h"

namespace kavolt::test {
namespace {

class PdfImages : public PdfTest {
 protected:
  // Image objects hold the bottom row first.
  Image Extract() {
    Tool("rm -f image-*; pdfimages out.pdf image");
    return Image::FromPpm(Tool("cat image-000.*"));
  }

  // The records that share the layout of a plain transfer from a device context.
  void AddBlit(gfx::RecordType type, Fields fields, const Dib& dib, Fields after = {},
               const Dib* mask = nullptr) {
    fields.resize(fields.size() + 8);  // transform, background colour and usage
    const std::int64_t fixedSize =
        24 + 4 * (std::ssize(fields) + 4 + std::ssize(after) + (mask != nullptr ? 4 : 0));
    std::string data;
    const auto store = [&](const Dib& bitmap) {
      for (const std::string& part : {bitmap.Header(), bitmap.bits}) {
        fields.insert(fields.end(), {fixedSize + std::ssize(data), std::ssize(part)});
        data += part;
      }
    };
    store(dib);
    fields.insert(fields.end(), after.begin(), after.end());
    if (mask != nullptr) store(*mask);
    picture.AddBounded(type, fields, data);
  }

  // Red and green over blue and black, each of ten pixels square.
  static Dib Quarters() {
    constexpr Color kColors[] = {kRed, kGreen, kBlue, kBlack};
    std::vector<Color> pixels;
    for (int i = 0; i < 400; ++i) pixels.push_back(kColors[i / 200 * 2 + i % 20 / 10]);
    return Dib::TrueColor(20, pixels);
  }
};

TEST_F(PdfImages, EveryDepthKeepsItsColours) {
  const Fields table{0xFF0000, 0x00FF00, 0x0000FF};  // red, green, blue
  const std::vector<Color> usual{kRed, kGreen, kBlue, kRed};
  const std::pair<Dib, std::vector<Color>> cases[] = {
      {{2, 2, 1, Pack({0x40, 0x80}), {0xFF0000, 0x00FF00}}, {kRed, kGreen, kGreen, kRed}},
      {{2, 2, 4, Pack({0x01, 0x20}), table}, usual},
      {{2, 2, 8, Pack({0x0100, 0x0002}), table}, usual},
      {{2, -2, 8, Pack({0x0002, 0x0100}), table}, usual},
      {{2, 2, 8, Pack({0, 2, 1, 0, 1, 1, 0, 0, 1, 2, 0, 1}, 1), table, 1}, usual},
      {{2, 2, 4, Pack({0, 4, 0x01, 0x20}, 1), table, 2}, usual},
      {{2, 2, 16, Pack({0x7C00, 0x03E0, 0x001F, 0x7FFF}, 2)}, {0xF8, 0xF800, 0xF80000, 0xF8F8F8}},
      {{2, 1, 16, Pack({0xF800, 0x07E0}, 2), {0xF800, 0x07E0, 0x1F}, 3}, {0xF8, 0xFC00}},
      {{2, 1, 24, Pack({0xFF0000, 0x00FF00}, 3), table}, {kRed, kGreen}},  // The table is a hint.
      {{2, 2, 32, Pack({0xFF0000, 0x00FF00, 0x0000FF, 0x7FFF0000})}, usual},
  };
  for (const auto& [dib, pixels] : cases) {
    NewPicture();
    AddDib(dib, {0, 0, 100, 100});
    Export();
    if (dib.bitCount == 1) {  // It would be extracted in black and white.
      ExpectPixels({{25, 75, pixels[0]}, {75, 75, pixels[1]}, {25, 25, pixels[2]}});
    } else {
      EXPECT_EQ(Extract().pixels, pixels) << dib.bitCount << " bits, " << dib.compression;
    }
  }
}

// Runs of every length that has a code of its own, in both colours, and then noise.
TEST_F(PdfImages, EveryFilterKeepsATwoToneImage) {
  constexpr int kWidth = 5600;
  constexpr int kSkipped = 3;
  std::vector<std::vector<bool>> rows;
  for (int run = 0; run < 2700; run += run < 64 ? 1 : 64) {
    std::vector<bool> row(kWidth, true);
    std::fill_n(row.begin() + kSkipped + run, run, false);
    rows.insert(rows.end(), {std::vector<bool>(kWidth, true), row});
  }
  std::mt19937 random;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(rows.back());
    for (int flips = 0; flips < 900; ++flips) rows.back()[random() % kWidth].flip();
  }
  Dib dib{kWidth, static_cast<int>(rows.size()), 1, {}, {kBlack, kWhite}};
  std::vector<Color> expected;
  for (const std::vector<bool>& row : rows) {
    std::string bytes(kWidth / 8, 0);
    for (int x = 0; x < kWidth; ++x) {
      bytes[x / 8] |= row[x] << (7 - x % 8);
      if (x >= kSkipped && x < kWidth - 20) expected.push_back(row[x] ? kWhite : kBlack);
    }
    dib.bits += bytes;
  }
  AddDib(dib, {0, 0, 100, 100}, {kSkipped, 0, kWidth - 20 - kSkipped, dib.height});

  const char* entries[] = {"/Filter /ASCII85Decode", "[null <</K 3 /Columns 5577 ",
                           "[null <</K -3 ", "/RunLengthDecode]", "/FlateDecode]"};
  for (int mode = 0; const char* entry : entries) {
    Export("[Compression]\nASCIIEncoding=1\nMnImageCompression=" + std::to_string(mode++));
    EXPECT_THAT(ReadFile("out.pdf"), HasSubstr(entry));
    EXPECT_TRUE(Extract().pixels == expected) << entry;
  }
}

// Rows, or the end of a row, that the data leave out take the last colour of the table. Here the
// bottom row is whole, the one above it has half its bytes, and the rest have none.
TEST_F(PdfImages, ShortDataArePaddedInEveryFilter) {
  AddDib({16, 20, 1, Pack({0x0F, 0, 0, 0, 0}, 1), {0x000000, 0xFF0000}}, {0, 0, 80, 100});
  for (int mode = 0; mode <= 4; ++mode) {
    ExpectPixels({{2, 97, kBlack},
                  {32, 97, kRed},
                  {62, 97, kBlack},
                  {12, 92, kBlack},
                  {62, 92, kRed},
                  {12, 50, kRed}},
                 "[Compression]\nMnImageCompression=" + std::to_string(mode));
  }
}

TEST_F(PdfImages, TrueColourIsCompressedAndTranslated) {
  AddDib(Quarters(), {0, 0, 100, 100});
  const std::tuple<int, int, const char*, Color, int> cases[] = {
      {6, 0, "rgb .*image", kRed, 0},
      {1, 0, "rgb .*jpeg", kRed, 4},
      {5, 1, "rgb .*jpeg", kCyan, 40},
      {0, 3, "gray .*image", 0x4D4D4D, 0},
      {2, 4, "gray .*jpeg", 0xB2B2B2, 4}};
  for (const auto& [compression, translation, listed, color, tolerance] : cases) {
    Export("[Compression]\nClrImageCompression=" + std::to_string(compression) +
           "\n[PDF]\nColor Translation=" + std::to_string(translation));
    EXPECT_THAT(Tool("pdfimages -list out.pdf"), testing::ContainsRegex(listed));
    for (const auto part : {gfx::Red, gfx::Green, gfx::Blue}) {
      EXPECT_NEAR(part(Extract().At(2, 17)), part(color), tolerance) << listed;
    }
  }
}

TEST_F(PdfImages, OnlyEqualBitmapsShareAnObject) {
  for (int x = 0; const Color color : {kRed, kBlue, kRed}) {
    AddDib(Dib::TrueColor(1, {color}), {x++ * 20, 0, 20, 20});
  }
  AddDib(Dib::TrueColor(1, {kRed}), {60, 0, 20, 20}, {}, 0x330008);
  ExpectPixels({{10, 10, kRed}, {30, 10, kBlue}, {50, 10, kRed}, {70, 10, kCyan}});
  EXPECT_THAT(Content(), Not(HasSubstr("/XObject4")));
}

// A table of palette indices takes the colours that the palette has when the bitmap is drawn, and
// an inverted copy of a table image has the table inverted.
TEST_F(PdfImages, TablesOfIndicesFollowThePaletteOfTheirTime) {
  const Dib indices{2, 1, 1, Pack({0x40}), {0x00010000, 0}};  // the entries 0 and 1, 16 bits each
  Add(CreatePalette, {4, 0x300 | 2 << 16, kRed, kBlue});
  Add(SelectPalette, {4});
  AddDib(indices, {0, 0, 40, 20}, {}, kSourceCopy, kPaletteColors);
  Add(SetPaletteEntries, {4, 0, 2, kGreen, kYellow});
  AddDib(indices, {0, 30, 40, 20}, {}, kSourceCopy, kPaletteColors);
  AddDib({2, 1, 8, Pack({0x0100}), {0xFF0000, 0x00FF00}}, {0, 60, 40, 20}, {}, kNotSourceCopy);
  ExpectFromBothPlayers({{10, 10, kRed},
                         {30, 10, kBlue},
                         {10, 40, kGreen},
                         {30, 40, kYellow},
                         {10, 70, kCyan},
                         {30, 70, 0xFF00FF}});
}

TEST_F(PdfImages, EachRecordTakesItsPartOfTheSource) {
  const Dib dib = Quarters();
  AddDib(dib, {20, 0, -20, 20});
  AddDib(dib, {30, 0, 20, 20}, {0, 0, 10, 10});               // rows from the bottom
  AddBlit(BitBlt, {60, 0, 10, 10, kSourceCopy, 10, 0}, dib);  // rows from the top
  AddBlit(BitBlt, {90, 0, 40, 40, kSourceCopy, 0, 0}, dib);   // never stretched
  AddBlit(StretchBlt, {0, 50, 40, 20, kSourceCopy, 0, 10}, dib, {20, 10});
  AddBlit(PlgBlt, {90, 50, 90, 70, 70, 50, 0, 0, 20, 20}, dib, {0, 0, 0, 0, 0, 0, 0});
  picture.AddBounded(SetDIBitsToDevice, {110, 50, 0, 0, 20, 20, 76, 40, 116, 600, 0, 10, 10},
                     dib.Header() + dib.bits.substr(600));  // only the upper band
  Add(SetMapMode, {4});
  AddDib(dib, {0, -150, 25, -25});
  ExpectFromBothPlayers({{5, 5, kGreen},
                         {15, 15, kBlue},
                         {45, 5, kBlue},
                         {62, 7, kGreen},
                         {105, 15, kBlack},
                         {120, 20, kWhite},
                         {10, 55, kBlue},
                         {30, 55, kBlack},
                         {85, 55, kRed},
                         {85, 65, kGreen},
                         {75, 55, kBlue},
                         {115, 55, kRed},
                         {115, 65, kWhite},
                         {4, 112, kRed},
                         {4, 122, kBlue}});
}

TEST_F(PdfImages, MixingWithThePageFollowsTheSetting) {
  constexpr std::int64_t kSourceAnd = 0x8800C6;
  FillPage(kCyan);
  AddDib(Quarters(), {30, 20, -40, -40}, {}, kSourceAnd);  // mirrored, and partly off the page
  UseBrush(kYellow);
  picture.AddBounded(BitBlt, {50, 0, 20, 20, 0xF00021, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::array<Color, 2> expected[] = {
      {kCyan, kCyan}, {kRed, kGreen}, {kBlack, kGreen}, {kBlack, kGreen}};
  for (int mode = 0; const auto& [right, left] : expected) {
    ExpectPixels(
        {{25, 15, right}, {13, 3, right}, {5, 15, left}, {35, 15, kCyan}, {60, 10, kYellow}},
        "[PDF]\nDestRastOper=" + std::to_string(mode++));
  }
}

TEST_F(PdfImages, AMaskChoosesBetweenTwoOperations) {
  FillPage(kYellow);
  const Dib mask{20, 20, 1, Pack(Fields(20, 0x00C0FF)), {kBlack, kWhite}};  // the left half
  AddBlit(MaskBlt, {0, 0, 20, 20, 0xAACC0020, 0, 0}, Quarters(), {0, 0, 0}, &mask);
  ExpectFromBothPlayers({{5, 5, kRed}, {5, 15, kBlue}, {15, 5, kYellow}});
}

// With these three colours, each bit of a byte meets another row of the truth table.
TEST_F(PdfImages, AllTernaryOperationsGiveTheirTruthTable) {
  FillPage(0xAAAAAA);
  UseBrush(0xF0F0F0);
  std::vector<Probe> probes;
  for (int table = 0; table < 256; ++table) {
    const int x = table % 16 * 8;
    const int y = table / 16 * 8;
    AddDib(Dib::TrueColor(1, {0xCCCCCC}), {x, y, 8, 8}, {}, table << 16);
    probes.push_back({x + 4, y + 4, gfx::Rgb(table, table, table)});
  }
  ExpectPixels(probes, kRasterPage);
}

}  // namespace
}  // namespace kavolt::test
