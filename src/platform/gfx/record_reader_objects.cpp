// The records that create objects or carry bitmaps.

#include "platform/code_page.h"
#include "platform/gfx/record_reader.h"

namespace kavolt::gfx {
namespace {

using Type = RecordType;
using BrushStyle = CBrushObject::Style;

constexpr std::uint32_t kPaletteColors = 1;  // a bitmap's colour usage

CPenObject::Style PenStyle(std::uint32_t style) { return CPenObject::Style(style & 0xF); }

LineCap PenCap(std::uint32_t style) {
  const std::uint32_t cap = style >> 8 & 0xF;
  return cap == 1 ? LineCap::Square : cap == 2 ? LineCap::Butt : LineCap::Round;
}

LineJoin PenJoin(std::uint32_t style) {
  const std::uint32_t join = style >> 12 & 0xF;
  return join == 1 ? LineJoin::Bevel : join == 2 ? LineJoin::Miter : LineJoin::Round;
}

BrushStyle ToBrushStyle(std::uint32_t style) {
  constexpr std::uint32_t kFirstPattern = 3;
  constexpr std::uint32_t kMonoPattern = 9;
  if (style < kFirstPattern) return static_cast<BrushStyle>(style);
  if (style < kMonoPattern) return BrushStyle::Pattern;
  return style == kMonoPattern ? BrushStyle::MonoPattern : BrushStyle::Solid;
}

Rop3 ToRop3(std::uint32_t code) { return static_cast<Rop3>(code >> 16 & 0xFF); }

Rect Spanning(Point origin, Point size) { return {origin, origin + size}; }

// Cuts the source down to the bitmap, and the destination by as much. A source of negative extent
// thereby becomes a mirrored destination.
void SetSource(record::Blit& blit, const Rect& wanted) {
  if (blit.bitmap == nullptr) return;
  blit.source = Round(wanted).Intersection(blit.bitmap->Bounds());
  if (blit.source.IsEmpty()) {
    blit.bitmap = nullptr;
  } else if (UsesSource(blit.rop) || UsesSource(blit.backgroundRop)) {
    blit.placement = Matrix::Onto(blit.source)
                         .Multiply(Matrix::Onto(wanted).Invert().value_or(Matrix{}))
                         .Multiply(blit.placement);
  }
}

template <class T>
GraphicObject Share(T object) {
  return std::make_shared<const T>(std::move(object));
}

}  // namespace

record::CreateObject RecordReader::ReadObject(Type type) {
  const std::uint32_t index = Read();
  switch (type) {
    case Type::CreatePen:
      return {index, Share(ReadPen())};
    case Type::ExtCreatePen:
      return {index, Share(ReadExtendedPen())};
    case Type::CreateBrushIndirect:
      return {index, Share(ReadBrush())};
    case Type::ExtCreateFontIndirect:
      return {index, Share(ReadFont())};
    case Type::CreatePalette: {
      in_.Skip(2);  // version
      CPaletteObject palette{ReadColors(in_, Read<std::uint16_t>())};
      return {index, std::make_shared<CPaletteObject>(std::move(palette))};
    }
    default: {
      CBrushObject brush{type == Type::CreateMonoBrush ? BrushStyle::MonoPattern
                                                       : BrushStyle::Pattern};
      const std::uint32_t usage = Read();
      brush.pattern = DecodePattern(ReadStoredBitmap(), brush.style, usage);
      return {index, Share(std::move(brush))};
    }
  }
}

CPenObject RecordReader::ReadPen() {
  return {PenStyle(Read()), std::abs(Point(ReadPoint(in_)).x), {.color = Read()}};
}

CPenObject RecordReader::ReadExtendedPen() {
  constexpr std::uint32_t kGeometric = 0x10000;
  platform::ByteReader bitmapFields = in_;
  in_.Skip(16);
  const std::uint32_t style = Read();
  CPenObject pen{PenStyle(style), std::abs(static_cast<double>(Read<std::int32_t>())),
                 ReadBrush(),     PenCap(style),
                 PenJoin(style),  (style & kGeometric) != 0};
  if (pen.brush.style == BrushStyle::Null) pen.style = CPenObject::Style::Null;
  if (pen.style == CPenObject::Style::User) {
    for (std::uint32_t count = Read(); count > 0; --count) pen.userDashes.push_back(Read());
  }
  if (pen.brush.IsPattern()) {  // Its colour field holds the colour usage.
    in_ = bitmapFields;
    pen.brush.pattern = DecodePattern(ReadStoredBitmap(), pen.brush.style, pen.brush.color);
  }
  return pen;
}

CBrushObject RecordReader::ReadBrush() {
  constexpr std::uint32_t kHatches = 6;
  return {ToBrushStyle(Read()), Read(), static_cast<Hatch>(Read() % kHatches)};
}

CFontObject RecordReader::ReadFont() {
  constexpr std::uint32_t kFaceUnits = 32;
  CFontObject font{Read<std::int32_t>(), Read<std::int32_t>(), Read<std::int32_t>()};
  in_.Skip(4);  // orientation
  if (const auto weight = Read<std::int32_t>(); weight != 0) font.weight = weight;
  font.italic = Read<std::uint8_t>() != 0;
  font.underline = Read<std::uint8_t>() != 0;
  font.strikeOut = Read<std::uint8_t>() != 0;
  font.charset = Read<std::uint8_t>();
  font.outPrecision = Read<std::uint8_t>();
  in_.Skip(1);  // clip precision
  font.quality = Read<std::uint8_t>();
  font.pitchAndFamily = Read<std::uint8_t>();
  const std::u16string face = ReadWideText(in_, kFaceUnits);
  font.faceName = platform::ToUtf8(std::u32string(face.begin(), std::ranges::find(face, 0)));
  return font;
}

StoredBitmap RecordReader::ReadStoredBitmap() {
  const auto part = [&] {
    const std::uint32_t offset = Read() / 4 * 4;
    const std::uint32_t size = Read();
    return size == 0 ? platform::Bytes() : in_.Slice(offset, size).Take(size);
  };
  return {part(), part()};
}

SharedBitmap RecordReader::Decode(const StoredBitmap& stored) {
  std::optional<Bitmap> bitmap = DecodeBitmap(stored, allowance_);
  return bitmap ? bitmaps_.FindOrAddImage(std::move(*bitmap)) : nullptr;
}

SharedBitmap RecordReader::DecodePattern(StoredBitmap stored, BrushStyle style,
                                         std::uint32_t usage) {
  stored.paletteIndices = usage == kPaletteColors;
  SharedBitmap pattern = Decode(stored);
  if (style == BrushStyle::MonoPattern && pattern && pattern->bitCount != 1) return nullptr;
  return pattern;
}

// The records that copy from a device context, whose rows count from the top.
record::Blit RecordReader::ReadBlit(Type type) {
  record::Blit blit{type};
  SkipBounds();
  Point origin;
  Point size;
  if (type == Type::PlgBlt) {
    const std::array<Point, 5> points{ReadPoint(in_), ReadPoint(in_), ReadPoint(in_),
                                      ReadPoint(in_), ReadPoint(in_)};
    blit.placement = Matrix::Onto(points[0], points[1], points[2]);
    origin = points[3];
    size = points[4];
  } else {
    const Point destination = ReadPoint(in_);
    size = ReadPoint(in_);
    blit.placement = Matrix::Onto(Spanning(destination, size));
    const std::uint32_t code = Read();
    blit.rop = ToRop3(code);
    if (type == Type::MaskBlt) blit.backgroundRop = ToRop3(code >> 8);
    origin = ReadPoint(in_);
  }
  in_.Skip(28);  // the source's transform and background colour
  const bool paletteIndices = Read() == kPaletteColors;
  StoredBitmap stored = ReadStoredBitmap();
  stored.paletteIndices = paletteIndices;
  blit.bitmap = Decode(stored);
  if (type == Type::StretchBlt) {
    size = ReadPoint(in_);
  } else {
    size = type == Type::PlgBlt ? size : Point{std::abs(size.x), std::abs(size.y)};
  }
  if (type == Type::MaskBlt || type == Type::PlgBlt) {
    blit.maskOrigin = ReadPoint(in_);
    in_.Skip(4);  // colour usage
    blit.mask = Decode(ReadStoredBitmap());
  }
  SetSource(blit, Spanning(origin, size));
  return blit;
}

// The records that copy from a bitmap, whose rows count from the first that is stored.
record::Blit RecordReader::ReadDibBlit(Type type) {
  record::Blit blit{type};
  SkipBounds();
  const Point destination = ReadPoint(in_);
  Point origin = ReadPoint(in_);
  const Point size = ReadPoint(in_);
  StoredBitmap stored = ReadStoredBitmap();
  stored.paletteIndices = Read() == kPaletteColors;
  if (type == Type::StretchDIBits) {
    blit.rop = ToRop3(Read());
    blit.placement = Matrix::Onto(Spanning(destination, ReadPoint(in_)));
  } else {
    origin.y -= Read();  // the first row of the band
    stored.bandRows = Read();
    blit.placement = Matrix::Onto(Spanning(destination, size));
  }
  blit.bitmap = Decode(stored);
  if (blit.bitmap && !IsTopDown(stored)) origin.y = blit.bitmap->height - origin.y - size.y;
  SetSource(blit, Spanning(origin, size));
  return blit;
}

}  // namespace kavolt::gfx
