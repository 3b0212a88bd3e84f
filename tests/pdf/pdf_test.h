// Builds a picture, exports it through the core, and asks outside tools about the result.
#pragma once

#include "platform/gfx/geometry.h"
#include "support/metafile_builder.h"
#include "support/session_test.h"

namespace kavolt::test {

using gfx::Color;
using gfx::kBlack;
using gfx::kWhite;
using testing::HasSubstr;
using testing::Not;
using enum gfx::RecordType;

inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kGreen = 0x00FF00;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kCyan = 0xFFFF00;
inline constexpr Color kYellow = 0x00FFFF;
inline constexpr std::int64_t kStock = 0x80000000;
inline constexpr std::int64_t kSourceCopy = 0xCC0020;
inline constexpr std::int64_t kNotSourceCopy = 0x330008;
inline constexpr int kRgbColors = 0;  // a bitmap's colour usage
inline constexpr int kPaletteColors = 1;
inline constexpr std::string_view kRasterPage = "[PDF]\nDestRastOper=3\n";

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;

  static Image FromPpm(const std::string& file);
  Color At(int x, int y) const { return pixels.at(y * width + x); }

  // Of what is not white, and how many pixels that is.
  gfx::IntRect InkBounds() const;
  int InkCount() const;
};

struct Probe {
  int x;
  int y;
  Color color;
};

struct Dib {
  int width;
  int height;
  int bitCount;
  std::string bits;
  Fields table;  // as stored: blue in the low byte
  int compression = 0;

  // The pixels come top row first.
  static Dib TrueColor(int width, const std::vector<Color>& pixels);
  std::string Header() const;
};

struct FontChoice {
  std::u16string face = u"Arial";
  int height = -20;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  int charset = 0;
  int escapement = 0;
  int width = 0;
};

class PdfTest : public SessionTest {
 protected:
  // Starts a picture with no pen and a transparent background.
  PdfTest() { NewPicture(); }
  void NewPicture();

  void Add(gfx::RecordType type, const Fields& fields = {}) { picture.Add(type, fields); }
  void UseBrush(Color color, int style = 0, int hatch = 0);
  void UsePen(Color color, int width, int style = 0);
  void UseFont(const FontChoice& font);
  void FillPage(Color color);
  void AddText(int x, int y, std::u16string_view text, const Fields& advances = {});
  void AddDib(const Dib& dib, const Fields& destination, Fields source = {},
              std::int64_t rop = kSourceCopy, int usage = kRgbColors);
  static std::string RegionData(const Fields& rects);

  // Writes out.pdf, which must satisfy qpdf.
  void Export(std::string_view settings = {});
  std::string Tool(const std::string& command);
  std::string Content();
  Image Render(int pixelsPerPoint = 1);

  // Exports and renders. The second checks the records both as operators and as a raster page.
  void ExpectPixels(const std::vector<Probe>& probes, std::string_view settings = {});
  void ExpectFromBothPlayers(const std::vector<Probe>& probes);

  MetafileBuilder picture;
};

}  // namespace kavolt::test
