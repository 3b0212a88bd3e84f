#include "platform/gfx/record_reader.h"

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using Type = RecordType;

// Run-length bitmaps are rightly much larger than their data, but a few bytes must not be able to
// ask for all memory.
constexpr std::uint64_t kBaseAllowance = 16 << 20;
constexpr std::uint64_t kAllowancePerByte = 256;

void Require(bool sound, const char* otherwise) {
  if (!sound) throw platform::MalformedData(otherwise);
}

template <class Stored, class Element = Stored>
std::vector<Element> ReadArray(ByteReader& reader, std::uint32_t count) {
  ByteReader items(reader.Take(count, sizeof(Stored)));
  std::vector<Element> array(count);
  for (Element& element : array) element = items.Read<Stored>();
  return array;
}

template <class Coordinate>
std::vector<IntPoint> ReadPoints(ByteReader& reader, std::uint32_t count) {
  ByteReader items(reader.Take(count, 2 * sizeof(Coordinate)));
  std::vector<IntPoint> points(count);
  for (IntPoint& point : points) point = {items.Read<Coordinate>(), items.Read<Coordinate>()};
  return points;
}

Type WideSister(Type type) {
  if (type == Type::PolyDraw16) return Type::PolyDraw;
  constexpr int kDistance = static_cast<int>(Type::Polygon16) - static_cast<int>(Type::Polygon);
  return static_cast<Type>(static_cast<int>(type) - kDistance);
}

}  // namespace

IntPoint ReadPoint(ByteReader& reader) {
  return {reader.Read<std::int32_t>(), reader.Read<std::int32_t>()};
}

IntRect ReadRect(ByteReader& reader) {
  const IntPoint from = ReadPoint(reader);
  const IntPoint to = ReadPoint(reader);
  return {from.x, from.y, to.x, to.y};
}

std::u16string ReadWideText(ByteReader& reader, std::uint32_t count) {
  const auto units = ReadArray<char16_t>(reader, count);
  return {units.begin(), units.end()};
}

std::vector<Color> ReadColors(ByteReader& reader, std::uint32_t count) {
  auto colors = ReadArray<Color>(reader, count);
  for (Color& color : colors) color &= kWhite;
  return colors;
}

RecordReader::RecordReader(std::size_t fileSize)
    : allowance_(kBaseAllowance + kAllowancePerByte * fileSize) {}

std::optional<RecordBody> RecordReader::MakeRecord(platform::Bytes record) {
  in_ = ByteReader(record);
  const Type type = Read<Type>();
  in_.Skip(4);  // size
  switch (type) {
    case Type::Eof:
    case Type::SaveDC:
    case Type::BeginPath:
    case Type::EndPath:
    case Type::AbortPath:
    case Type::CloseFigure:
    case Type::FillPath:
    case Type::StrokePath:
    case Type::StrokeAndFillPath:
      return record::Command{type};
    case Type::SetMapMode:
    case Type::SetBkMode:
    case Type::SetPolyFillMode:
    case Type::SetRop2:
    case Type::SetTextAlign:
    case Type::SetTextColor:
    case Type::SetBkColor:
    case Type::SetArcDirection:
    case Type::SetMiterLimit:
    case Type::RestoreDC:
    case Type::SelectObject:
    case Type::SelectPalette:
    case Type::DeleteObject:
      return record::Command{type, Read()};
    case Type::SetWindowExt:
    case Type::SetWindowOrg:
    case Type::SetViewportExt:
    case Type::SetViewportOrg:
    case Type::SetBrushOrg:
    case Type::MoveTo:
    case Type::LineTo:
      return record::PointCommand{type, ReadPoint(in_)};
    case Type::ScaleViewportExt:
    case Type::ScaleWindowExt:
      return ReadScale(type);
    case Type::SetWorldTransform:
    case Type::ModifyWorldTransform:
      return ReadWorldTransform(type);
    case Type::CreatePen:
    case Type::ExtCreatePen:
    case Type::CreateBrushIndirect:
    case Type::CreateMonoBrush:
    case Type::CreateDIBPatternBrush:
    case Type::ExtCreateFontIndirect:
    case Type::CreatePalette:
      return ReadObject(type);
    case Type::SetPaletteEntries:
      return record::SetPaletteEntries{Read(), Read<std::int32_t>(), ReadColors(in_, Read())};
    case Type::ResizePalette:
      return record::ResizePalette{Read(), Read<std::uint16_t>()};
    case Type::PolyBezier:
    case Type::Polygon:
    case Type::Polyline:
    case Type::PolyBezierTo:
    case Type::PolylineTo:
    case Type::PolyPolyline:
    case Type::PolyPolygon:
    case Type::PolyDraw:
      return ReadPoly(type, false);
    case Type::PolyBezier16:
    case Type::Polygon16:
    case Type::Polyline16:
    case Type::PolyBezierTo16:
    case Type::PolylineTo16:
    case Type::PolyPolyline16:
    case Type::PolyPolygon16:
    case Type::PolyDraw16:
      return ReadPoly(WideSister(type), true);
    case Type::Ellipse:
    case Type::Rectangle:
    case Type::RoundRect:
    case Type::Arc:
    case Type::ArcTo:
    case Type::Chord:
    case Type::Pie:
      return ReadBoxShape(type);
    case Type::AngleArc:
      return ReadAngleArc();
    case Type::SetPixel:
      return record::Pixel{ReadPoint(in_), Read()};
    case Type::ExtFloodFill:
      return record::FloodFill{ReadPoint(in_), Read(), Read() != 0};
    case Type::IntersectClipRect:
    case Type::ExcludeClipRect:
    case Type::OffsetClipRgn:
    case Type::SetMetaRgn:
    case Type::SelectClipPath:
    case Type::ExtSelectClipRgn:
      return ReadClip(type);
    case Type::FillRgn:
    case Type::FrameRgn:
    case Type::InvertRgn:
    case Type::PaintRgn:
      return ReadRegionPaint(type);
    case Type::BitBlt:
    case Type::StretchBlt:
    case Type::MaskBlt:
    case Type::PlgBlt:
      return std::make_unique<const record::Blit>(ReadBlit(type));
    case Type::SetDIBitsToDevice:
    case Type::StretchDIBits:
      return std::make_unique<const record::Blit>(ReadDibBlit(type));
    case Type::ExtTextOutA:
    case Type::ExtTextOutW:
    case Type::PolyTextOutA:
    case Type::PolyTextOutW:
      return ReadTexts(type);
    default:
      return std::nullopt;
  }
}

record::Poly RecordReader::ReadPoly(Type type, bool shortPoints) {
  record::Poly poly{type};
  SkipBounds();
  const bool manyFigures = type == Type::PolyPolyline || type == Type::PolyPolygon;
  const std::uint32_t figures = manyFigures ? Read() : 0;
  const std::uint32_t count = Read();
  poly.parts = ReadArray<std::uint32_t>(in_, figures);
  poly.points =
      shortPoints ? ReadPoints<std::int16_t>(in_, count) : ReadPoints<std::int32_t>(in_, count);
  if (type == Type::PolyDraw) poly.parts = ReadArray<std::uint8_t, std::uint32_t>(in_, count);
  return poly;
}

record::BoxShape RecordReader::ReadBoxShape(Type type) {
  record::BoxShape shape{type, ReadRect(in_)};
  if (type == Type::Ellipse || type == Type::Rectangle) return shape;
  shape.start = ReadPoint(in_);
  if (type != Type::RoundRect) shape.end = ReadPoint(in_);
  return shape;
}

record::AngleArc RecordReader::ReadAngleArc() {
  const record::AngleArc arc{ReadPoint(in_), static_cast<double>(Read()), Read<float>(),
                             Read<float>()};
  Require(std::isfinite(arc.start + arc.sweep), "an angle is not a number");
  return arc;
}

record::PointCommand RecordReader::ReadScale(Type type) {
  const Point x = ReadPoint(in_);  // numerator and denominator
  const Point y = ReadPoint(in_);
  Require(x.y != 0 && y.y != 0, "a denominator is zero");
  return {type, {x.x / x.y, y.x / y.y}};
}

record::WorldTransform RecordReader::ReadWorldTransform(Type type) {
  using Mode = record::WorldTransform::Mode;
  const auto entries = ReadArray<float>(in_, 6);
  const Matrix matrix{entries[0], entries[1], entries[2], entries[3], entries[4], entries[5]};
  const Mode mode = type == Type::SetWorldTransform ? Mode::Set : Read<Mode>();
  Require(type == Type::SetWorldTransform || (mode >= Mode::Identity && mode < Mode::Set),
          "unknown way of modifying the transform");
  Require(mode == Mode::Identity || matrix.IsFinite(), "a transform is not finite");
  return {mode, matrix};
}

record::Clip RecordReader::ReadClip(Type type) {
  record::Clip clip{type};
  if (type == Type::IntersectClipRect || type == Type::ExcludeClipRect) {
    clip.rects = std::vector{ReadRect(in_)};
    if (type == Type::ExcludeClipRect) clip.mode = CombineMode::Difference;
  } else if (type == Type::OffsetClipRgn) {
    clip.offset = ReadPoint(in_);
  } else if (type == Type::SelectClipPath) {
    clip.mode = Read<CombineMode>();
  } else if (type == Type::ExtSelectClipRgn) {
    const std::uint32_t size = Read();
    clip.mode = Read<CombineMode>();
    if (size != 0 || clip.mode != CombineMode::Copy) clip.rects = ReadRegionData(size);
  }
  Require(clip.mode >= CombineMode::And && clip.mode <= CombineMode::Copy, "unknown clip mode");
  return clip;
}

record::RegionPaint RecordReader::ReadRegionPaint(Type type) {
  record::RegionPaint paint{type};
  SkipBounds();
  const std::uint32_t size = Read();
  if (type == Type::FillRgn || type == Type::FrameRgn) paint.brushIndex = Read();
  if (type == Type::FrameRgn) paint.frameSize = ReadPoint(in_);
  paint.rects = ReadRegionData(size);
  Require(!paint.rects.empty(), "a region is empty");
  return paint;
}

std::vector<IntRect> RecordReader::ReadRegionData(std::uint32_t size) {
  ByteReader data(in_.Take(size));
  data.Skip(8);  // header size and kind
  const auto count = data.Read<std::uint32_t>();
  data.Skip(4 + sizeof(IntRect));  // data size and bounds
  ByteReader items(data.Take(count, sizeof(IntRect)));
  std::vector<IntRect> rects(count);
  for (IntRect& rect : rects) rect = Round(ReadRect(items));
  return rects;
}

std::vector<record::Text> RecordReader::ReadTexts(Type type) {
  SkipBounds();
  in_.Skip(12);  // graphics mode and scales
  const bool single = type == Type::ExtTextOutA || type == Type::ExtTextOutW;
  const bool wide = type == Type::ExtTextOutW || type == Type::PolyTextOutW;
  std::vector<record::Text> texts;
  std::size_t units = 0;
  for (std::uint32_t count = single ? 1 : Read(); count > 0; --count) {
    texts.push_back(ReadText(wide, single));
    units += std::visit([](const auto& text) { return text.size(); }, texts.back().units);
    Require(units <= in_.Size(), "strings overlap");
  }
  return texts;
}

record::Text RecordReader::ReadText(bool wide, bool withAdvances) {
  constexpr std::uint32_t kOpaque = 2;
  constexpr std::uint32_t kClipped = 4;
  constexpr IntRect kNoRect{0, 0, -1, -1};

  record::Text text{ReadPoint(in_)};
  const std::uint32_t count = Read();
  const std::uint32_t textOffset = Read();
  const std::uint32_t options = Read();
  text.rect = ReadRect(in_);
  const std::uint64_t advanceOffset = Read();
  text.opaque = (options & kOpaque) != 0 && text.rect != kNoRect;
  text.clipped = (options & kClipped) != 0 && text.rect != kNoRect;
  if (count == 0) return text;

  ByteReader data = in_;
  data.Seek(textOffset);
  if (wide) {
    text.units = ReadWideText(data, count);
  } else {
    text.units = std::string(platform::AsText(data.Take(count)));
  }
  if (withAdvances && advanceOffset + std::uint64_t{count} * 4 == in_.Size()) {
    data.Seek(advanceOffset);
    text.advances = ReadArray<std::int32_t>(data, count);
  }
  return text;
}

}  // namespace kavolt::gfx
