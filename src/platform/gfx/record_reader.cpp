#include "platform/gfx/record_reader.h"

#include <array>

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using Type = RecordType;

// Run-length bitmaps are rightly much larger than their data, but a few bytes must not be able to
// ask for all memory.
constexpr std::uint64_t kBaseAllowance = 16 << 20;
constexpr std::uint64_t kAllowancePerByte = 256;

// Above the largest type of record that is decoded; the table of decoders is checked against it.
constexpr std::size_t kRecordTypeLimit = 128;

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
  const Decoder decode = DecoderOf(type);
  if (decode == nullptr) return std::nullopt;
  return (this->*decode)(type);
}

// By the record's type, which is small: a plot may have millions of records.
auto RecordReader::DecoderOf(Type type) -> Decoder {
  struct Decoding {
    Type type;
    Decoder decode;
  };
  static constexpr Decoding kDecodings[] = {
      {Type::Eof, &RecordReader::DecodeCommand},
      {Type::SaveDC, &RecordReader::DecodeCommand},
      {Type::BeginPath, &RecordReader::DecodeCommand},
      {Type::EndPath, &RecordReader::DecodeCommand},
      {Type::AbortPath, &RecordReader::DecodeCommand},
      {Type::CloseFigure, &RecordReader::DecodeCommand},
      {Type::FillPath, &RecordReader::DecodeCommand},
      {Type::StrokePath, &RecordReader::DecodeCommand},
      {Type::StrokeAndFillPath, &RecordReader::DecodeCommand},
      {Type::SetMapMode, &RecordReader::DecodeSetting},
      {Type::SetBkMode, &RecordReader::DecodeSetting},
      {Type::SetPolyFillMode, &RecordReader::DecodeSetting},
      {Type::SetRop2, &RecordReader::DecodeSetting},
      {Type::SetTextAlign, &RecordReader::DecodeSetting},
      {Type::SetTextColor, &RecordReader::DecodeSetting},
      {Type::SetBkColor, &RecordReader::DecodeSetting},
      {Type::SetArcDirection, &RecordReader::DecodeSetting},
      {Type::SetMiterLimit, &RecordReader::DecodeSetting},
      {Type::RestoreDC, &RecordReader::DecodeSetting},
      {Type::SelectObject, &RecordReader::DecodeSetting},
      {Type::SelectPalette, &RecordReader::DecodeSetting},
      {Type::DeleteObject, &RecordReader::DecodeSetting},
      {Type::SetWindowExt, &RecordReader::DecodePointCommand},
      {Type::SetWindowOrg, &RecordReader::DecodePointCommand},
      {Type::SetViewportExt, &RecordReader::DecodePointCommand},
      {Type::SetViewportOrg, &RecordReader::DecodePointCommand},
      {Type::SetBrushOrg, &RecordReader::DecodePointCommand},
      {Type::MoveTo, &RecordReader::DecodePointCommand},
      {Type::LineTo, &RecordReader::DecodePointCommand},
      {Type::ScaleViewportExt, &RecordReader::Decode<&RecordReader::ReadScale>},
      {Type::ScaleWindowExt, &RecordReader::Decode<&RecordReader::ReadScale>},
      {Type::SetWorldTransform, &RecordReader::Decode<&RecordReader::ReadWorldTransform>},
      {Type::ModifyWorldTransform, &RecordReader::Decode<&RecordReader::ReadWorldTransform>},
      {Type::CreatePen, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::ExtCreatePen, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::CreateBrushIndirect, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::CreateMonoBrush, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::CreateDIBPatternBrush, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::ExtCreateFontIndirect, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::CreatePalette, &RecordReader::Decode<&RecordReader::ReadObject>},
      {Type::SetPaletteEntries, &RecordReader::DecodePaletteEntries},
      {Type::ResizePalette, &RecordReader::DecodeResizePalette},
      {Type::PolyBezier, &RecordReader::DecodePoly},
      {Type::Polygon, &RecordReader::DecodePoly},
      {Type::Polyline, &RecordReader::DecodePoly},
      {Type::PolyBezierTo, &RecordReader::DecodePoly},
      {Type::PolylineTo, &RecordReader::DecodePoly},
      {Type::PolyPolyline, &RecordReader::DecodePoly},
      {Type::PolyPolygon, &RecordReader::DecodePoly},
      {Type::PolyDraw, &RecordReader::DecodePoly},
      {Type::PolyBezier16, &RecordReader::DecodeShortPoly},
      {Type::Polygon16, &RecordReader::DecodeShortPoly},
      {Type::Polyline16, &RecordReader::DecodeShortPoly},
      {Type::PolyBezierTo16, &RecordReader::DecodeShortPoly},
      {Type::PolylineTo16, &RecordReader::DecodeShortPoly},
      {Type::PolyPolyline16, &RecordReader::DecodeShortPoly},
      {Type::PolyPolygon16, &RecordReader::DecodeShortPoly},
      {Type::PolyDraw16, &RecordReader::DecodeShortPoly},
      {Type::Ellipse, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::Rectangle, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::RoundRect, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::Arc, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::ArcTo, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::Chord, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::Pie, &RecordReader::Decode<&RecordReader::ReadBoxShape>},
      {Type::AngleArc, &RecordReader::DecodeAngleArc},
      {Type::SetPixel, &RecordReader::DecodePixel},
      {Type::ExtFloodFill, &RecordReader::DecodeFloodFill},
      {Type::IntersectClipRect, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::ExcludeClipRect, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::OffsetClipRgn, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::SetMetaRgn, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::SelectClipPath, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::ExtSelectClipRgn, &RecordReader::Decode<&RecordReader::ReadClip>},
      {Type::FillRgn, &RecordReader::Decode<&RecordReader::ReadRegionPaint>},
      {Type::FrameRgn, &RecordReader::Decode<&RecordReader::ReadRegionPaint>},
      {Type::InvertRgn, &RecordReader::Decode<&RecordReader::ReadRegionPaint>},
      {Type::PaintRgn, &RecordReader::Decode<&RecordReader::ReadRegionPaint>},
      {Type::BitBlt, &RecordReader::DecodeBlit},
      {Type::StretchBlt, &RecordReader::DecodeBlit},
      {Type::MaskBlt, &RecordReader::DecodeBlit},
      {Type::PlgBlt, &RecordReader::DecodeBlit},
      {Type::SetDIBitsToDevice, &RecordReader::DecodeDibBlit},
      {Type::StretchDIBits, &RecordReader::DecodeDibBlit},
      {Type::ExtTextOutA, &RecordReader::Decode<&RecordReader::ReadTexts>},
      {Type::ExtTextOutW, &RecordReader::Decode<&RecordReader::ReadTexts>},
      {Type::PolyTextOutA, &RecordReader::Decode<&RecordReader::ReadTexts>},
      {Type::PolyTextOutW, &RecordReader::Decode<&RecordReader::ReadTexts>},
  };
  static constexpr auto kByType = [] {
    std::array<Decoder, kRecordTypeLimit> byType{};
    for (const auto& [each, decode] : kDecodings) byType[static_cast<std::size_t>(each)] = decode;
    return byType;
  }();
  const auto index = static_cast<std::size_t>(type);
  return index < kByType.size() ? kByType[index] : nullptr;
}

RecordBody RecordReader::DecodeCommand(Type type) { return record::Command{type}; }

RecordBody RecordReader::DecodeSetting(Type type) { return record::Command{type, Read()}; }

RecordBody RecordReader::DecodePointCommand(Type type) {
  return record::PointCommand{type, ReadPoint(in_)};
}

RecordBody RecordReader::DecodePaletteEntries(Type) {
  return record::SetPaletteEntries{Read(), Read<std::int32_t>(), ReadColors(in_, Read())};
}

RecordBody RecordReader::DecodeResizePalette(Type) {
  return record::ResizePalette{Read(), Read<std::uint16_t>()};
}

RecordBody RecordReader::DecodePoly(Type type) { return ReadPoly(type, false); }

RecordBody RecordReader::DecodeShortPoly(Type type) { return ReadPoly(WideSister(type), true); }

RecordBody RecordReader::DecodeAngleArc(Type) { return ReadAngleArc(); }

RecordBody RecordReader::DecodePixel(Type) { return record::Pixel{ReadPoint(in_), Read()}; }

RecordBody RecordReader::DecodeFloodFill(Type) {
  return record::FloodFill{ReadPoint(in_), Read(), Read() != 0};
}

RecordBody RecordReader::DecodeBlit(Type type) {
  return std::make_unique<const record::Blit>(ReadBlit(type));
}

RecordBody RecordReader::DecodeDibBlit(Type type) {
  return std::make_unique<const record::Blit>(ReadDibBlit(type));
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
