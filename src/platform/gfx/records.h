// The records of a metafile once they are decoded and checked. Coordinates are logical unless
// said otherwise. Where one struct serves several records, `type` tells which.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/objects.h"
#include "platform/gfx/raster_operation.h"
#include "platform/gfx/record_type.h"

namespace kavolt::gfx {

// How a new area is combined with the clip.
enum class CombineMode : std::uint32_t { And = 1, Or, Xor, Difference, Copy };

namespace record {

// A record whose effect is told by its type and at most one word.
struct Command {
  RecordType type;
  std::uint32_t value = 0;
};

// The same with a point, an extent or a pair of factors.
struct PointCommand {
  RecordType type;
  Point point;
};

struct WorldTransform {
  enum class Mode : std::uint32_t { Identity = 1, LeftMultiply, RightMultiply, Set };

  Mode mode;
  Matrix matrix;
};

struct CreateObject {
  std::uint32_t index;
  GraphicObject object;
};

struct SetPaletteEntries {
  std::uint32_t index;
  std::int32_t first;
  std::vector<Color> entries;
};

struct ResizePalette {
  std::uint32_t index;
  std::uint16_t count;
};

// The type is that of the 32-bit form.
struct Poly {
  RecordType type;
  std::vector<IntPoint> points;
  std::vector<std::uint32_t> parts;  // the points in each figure; for PolyDraw, each point's kind
};

struct BoxShape {
  RecordType type;
  IntRect box;
  IntPoint start;  // of an arc; for RoundRect, the size of a corner
  IntPoint end;
};

struct AngleArc {
  Point centre;
  double radius;
  double start;
  double sweep;
};

struct Pixel {
  IntPoint at;
  Color color;
};

struct FloodFill {
  IntPoint at;
  Color color;
  bool coversColor;  // The colour is that of the area and not that of its border.
};

struct Clip {
  RecordType type;
  CombineMode mode = CombineMode::And;
  IntPoint offset;
  std::optional<std::vector<IntRect>> rects;  // in device pixels for ExtSelectClipRgn

  // Whether the record leaves no clip at all.
  bool ResetsClip() const {
    return type == RecordType::SetMetaRgn || (type == RecordType::ExtSelectClipRgn && !rects);
  }
};

struct RegionPaint {
  RecordType type;
  std::uint32_t brushIndex = 0;
  IntPoint frameSize;
  std::vector<IntRect> rects;  // at least one
};

struct Blit {
  RecordType type;
  Matrix placement;  // takes (0, 0) to where the top left of the source goes, (1, 1) opposite
  Rop3 rop = Rop3::SourceCopy;
  SharedBitmap bitmap;  // may be null
  IntRect source;       // within the bitmap and not empty; rows count from the top
  SharedBitmap mask;    // may be null
  IntPoint maskOrigin;
  Rop3 backgroundRop = Rop3::Destination;  // where the mask is 0
};

struct Text {
  IntPoint reference;
  bool clipped = false;  // to the rectangle
  bool opaque = false;   // The rectangle is filled first.
  IntRect rect;
  std::variant<std::string, std::u16string> units;  // bytes are in the font's code page
  std::vector<std::int32_t> advances;               // one for each unit, or none
};

}  // namespace record

// The large and rare ones are kept apart, since a plot may have millions of the others.
using RecordBody =
    std::variant<record::Command, record::PointCommand, record::WorldTransform,
                 record::CreateObject, record::SetPaletteEntries, record::ResizePalette,
                 record::Poly, record::BoxShape, record::AngleArc, record::Pixel, record::FloodFill,
                 record::Clip, record::RegionPaint, std::unique_ptr<const record::Blit>,
                 std::vector<record::Text>>;

struct CEmfRecord {
  std::uint32_t index;  // among all records of the file, the header being 0
  RecordBody body;
};

}  // namespace kavolt::gfx
