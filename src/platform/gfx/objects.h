// The pens, brushes, fonts and palettes that a metafile creates and selects.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

enum class Hatch { Horizontal, Vertical, Falling, Rising, Cross, DiagonalCross };

struct CBrushObject {
  enum class Style { Solid, Null, Hatched, Pattern, MonoPattern };

  Style style = Style::Solid;
  Color color = kBlack;
  Hatch hatch = Hatch::Horizontal;
  SharedBitmap pattern;  // null if the bitmap was of no use

  bool IsPattern() const { return style == Style::Pattern || style == Style::MonoPattern; }
};

// Numbered as in PDF.
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct DashPattern {
  std::vector<double> lengths;  // none for a solid line
  double phase = 0;

  bool operator==(const DashPattern&) const = default;
};

struct CPenObject {
  enum class Style { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, User, Alternate };

  Style style = Style::Solid;
  double width = 0;  // in logical units; 0 is the thinnest line
  CBrushObject brush;
  LineCap cap = LineCap::Round;
  LineJoin join = LineJoin::Round;
  bool geometric = false;
  std::vector<double> userDashes;

  // In logical units, and allowing for what the caps add to each dash.
  DashPattern GetDashes() const;
  LineCap GetLineCap() const;
};

struct CFontObject {
  static constexpr std::int32_t kNormalWeight = 400;
  static constexpr std::int32_t kBoldWeight = 700;

  // Parts of pitchAndFamily.
  static constexpr std::uint8_t kPitchMask = 0x03;
  static constexpr std::uint8_t kFixedPitch = 0x01;
  static constexpr std::uint8_t kFamilyMask = 0xF0;
  static constexpr std::uint8_t kRomanFamily = 0x10;
  static constexpr std::uint8_t kModernFamily = 0x30;
  static constexpr std::uint8_t kScriptFamilies = 0x40;

  std::int32_t height = 0;      // of the cell if positive, of the em if negative
  std::int32_t width = 0;       // of an average character; 0 for the natural one
  std::int32_t escapement = 0;  // in tenths of a degree
  std::int32_t weight = kNormalWeight;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charset = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;      // UTF-8
  std::string replacedFace;  // the name before a substitution, if there was one

  bool IsBold() const { return weight >= 600; }
};

struct CPaletteObject {
  std::vector<Color> entries;

  Color GetEntryColor(std::size_t index) const {
    return index < entries.size() ? entries[index] : kBlack;
  }
};

// An object lives as long as the table or any saved state holds it.
using GraphicObject =
    std::variant<std::monostate, std::shared_ptr<const CPenObject>,
                 std::shared_ptr<const CBrushObject>, std::shared_ptr<const CFontObject>,
                 std::shared_ptr<CPaletteObject>>;

enum class StockObject : std::uint32_t {
  WhiteBrush,
  LightGrayBrush,
  GrayBrush,
  DarkGrayBrush,
  BlackBrush,
  NullBrush,
  WhitePen,
  BlackPen,
  NullPen,
  OemFixedFont = 10,
  AnsiFixedFont,
  AnsiVariableFont,
  SystemFont,
  DeviceDefaultFont,
  DefaultPalette,
  SystemFixedFont,
  DefaultGuiFont,
};

// Nothing for an unknown number. Fonts are as large as on a display, in pixels of a device of the
// given resolution.
GraphicObject MakeStockObject(StockObject number, double pixelsPerMillimetre);

}  // namespace kavolt::gfx
