#include "platform/gfx/placeable_metafile.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::MalformedData;
using Type = RecordType;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kRecordHeaderSize = 6;  // size in words, function
constexpr std::uint32_t kAnisotropic = 8;
constexpr std::uint32_t kHundredthsOfMillimetrePerInch = 2540;
// The device is the picture's own units: `unitsPerInch` of them in 25.4 mm.
constexpr std::int32_t kDeviceScale = 5;
constexpr std::int32_t kMillimetresPerFiveInches = 127;
constexpr std::size_t kFaceNameBytes = 32;
constexpr std::uint16_t kOpaque = 0x0002;
constexpr std::uint16_t kClipped = 0x0004;

// The functions of the old-style records.
enum class Function : std::uint16_t {
  Eof = 0x0000,
  SaveDC = 0x001E,
  SetBkMode = 0x0102,
  SetMapMode = 0x0103,
  SetRop2 = 0x0104,
  SetPolyFillMode = 0x0106,
  RestoreDC = 0x0127,
  SelectObject = 0x012D,
  SetTextAlign = 0x012E,
  DeleteObject = 0x01F0,
  SetBkColor = 0x0201,
  SetTextColor = 0x0209,
  SetWindowOrg = 0x020B,
  SetWindowExt = 0x020C,
  SetViewportOrg = 0x020D,
  SetViewportExt = 0x020E,
  LineTo = 0x0213,
  MoveTo = 0x0214,
  CreatePenIndirect = 0x02FA,
  CreateFontIndirect = 0x02FB,
  CreateBrushIndirect = 0x02FC,
  Polygon = 0x0324,
  Polyline = 0x0325,
  Ellipse = 0x0418,
  Rectangle = 0x041B,
  TextOut = 0x0521,
  PolyPolygon = 0x0538,
  RoundRect = 0x061C,
  ExtTextOut = 0x0A32,
};

// Records that take a place in the object table though they are not drawn here.
constexpr std::array<std::uint16_t, 4> kOtherObjects = {0x00F7, 0x0142, 0x01F9, 0x06FF};

// The objects of an old-style metafile go into the lowest free place. The players' indices start
// at 1, so that 0 stays unused as in an enhanced metafile.
class ObjectTable {
 public:
  std::uint32_t Add() {
    const auto free = std::ranges::find(used_, false);
    const std::size_t place = free - used_.begin();
    if (free == used_.end()) {
      used_.push_back(true);
    } else {
      *free = true;
    }
    return static_cast<std::uint32_t>(place + 1);
  }
  void Remove(std::uint16_t place) {
    if (place < used_.size()) used_[place] = false;
  }
  std::uint16_t Count() const { return static_cast<std::uint16_t>(used_.size() + 1); }

 private:
  std::vector<bool> used_;
};

class RecordDecoder {
 public:
  explicit RecordDecoder(ObjectTable& objects) : objects_(objects) {}

  std::optional<RecordBody> Decode(std::uint16_t function, ByteReader parameters) {
    in_ = parameters;
    if (std::ranges::find(kOtherObjects, function) != kOtherObjects.end()) {
      objects_.Add();
      return std::nullopt;
    }
    const auto decoder = Decoders().find(function);
    if (decoder == Decoders().end()) return std::nullopt;
    return (this->*decoder->second.method)(decoder->second.type);
  }

 private:
  using Method = std::optional<RecordBody> (RecordDecoder::*)(Type);
  struct Entry {
    Type type;
    Method method;
  };

  static const std::unordered_map<std::uint16_t, Entry>& Decoders() {
    using R = RecordDecoder;
    static const std::unordered_map<std::uint16_t, Entry> kDecoders = {
        {std::uint16_t(Function::Eof), {Type::Eof, &R::Command}},
        {std::uint16_t(Function::SaveDC), {Type::SaveDC, &R::Command}},
        {std::uint16_t(Function::SetBkMode), {Type::SetBkMode, &R::Setting}},
        {std::uint16_t(Function::SetMapMode), {Type::SetMapMode, &R::Setting}},
        {std::uint16_t(Function::SetRop2), {Type::SetRop2, &R::Setting}},
        {std::uint16_t(Function::SetPolyFillMode), {Type::SetPolyFillMode, &R::Setting}},
        {std::uint16_t(Function::SetTextAlign), {Type::SetTextAlign, &R::Setting}},
        {std::uint16_t(Function::RestoreDC), {Type::RestoreDC, &R::SignedSetting}},
        {std::uint16_t(Function::SelectObject), {Type::SelectObject, &R::ObjectUse}},
        {std::uint16_t(Function::DeleteObject), {Type::DeleteObject, &R::ObjectUse}},
        {std::uint16_t(Function::SetBkColor), {Type::SetBkColor, &R::ColorSetting}},
        {std::uint16_t(Function::SetTextColor), {Type::SetTextColor, &R::ColorSetting}},
        {std::uint16_t(Function::SetWindowOrg), {Type::SetWindowOrg, &R::PointSetting}},
        {std::uint16_t(Function::SetWindowExt), {Type::SetWindowExt, &R::PointSetting}},
        {std::uint16_t(Function::SetViewportOrg), {Type::SetViewportOrg, &R::PointSetting}},
        {std::uint16_t(Function::SetViewportExt), {Type::SetViewportExt, &R::PointSetting}},
        {std::uint16_t(Function::LineTo), {Type::LineTo, &R::PointSetting}},
        {std::uint16_t(Function::MoveTo), {Type::MoveTo, &R::PointSetting}},
        {std::uint16_t(Function::CreatePenIndirect), {Type::CreatePen, &R::Pen}},
        {std::uint16_t(Function::CreateBrushIndirect), {Type::CreateBrushIndirect, &R::Brush}},
        {std::uint16_t(Function::CreateFontIndirect), {Type::ExtCreateFontIndirect, &R::Font}},
        {std::uint16_t(Function::Polygon), {Type::Polygon, &R::Poly}},
        {std::uint16_t(Function::Polyline), {Type::Polyline, &R::Poly}},
        {std::uint16_t(Function::PolyPolygon), {Type::PolyPolygon, &R::PolyPoly}},
        {std::uint16_t(Function::Ellipse), {Type::Ellipse, &R::Box}},
        {std::uint16_t(Function::Rectangle), {Type::Rectangle, &R::Box}},
        {std::uint16_t(Function::RoundRect), {Type::RoundRect, &R::Box}},
        {std::uint16_t(Function::TextOut), {Type::ExtTextOutA, &R::PlainText}},
        {std::uint16_t(Function::ExtTextOut), {Type::ExtTextOutA, &R::PlacedText}},
    };
    return kDecoders;
  }

  std::int32_t Short() { return in_.Read<std::int16_t>(); }

  // Points are stored y first.
  IntPoint ReversedPoint() {
    const std::int32_t y = Short();
    return {Short(), y};
  }

  IntPoint StoredPoint() {
    const std::int32_t x = Short();
    return {x, Short()};
  }

  std::optional<RecordBody> Command(Type type) { return record::Command{type}; }
  std::optional<RecordBody> Setting(Type type) {
    return record::Command{type, in_.Read<std::uint16_t>()};
  }
  std::optional<RecordBody> SignedSetting(Type type) {
    return record::Command{type, static_cast<std::uint32_t>(Short())};
  }
  std::optional<RecordBody> ColorSetting(Type type) {
    return record::Command{type, in_.Read<std::uint32_t>()};
  }
  std::optional<RecordBody> PointSetting(Type type) {
    return record::PointCommand{type, Point(ReversedPoint())};
  }

  std::optional<RecordBody> ObjectUse(Type type) {
    const std::uint16_t place = in_.Read<std::uint16_t>();
    if (type == Type::DeleteObject) objects_.Remove(place);
    return record::Command{type, std::uint32_t{place} + 1};
  }

  std::optional<RecordBody> Pen(Type) {
    CPenObject pen;
    pen.style = static_cast<CPenObject::Style>(in_.Read<std::uint16_t>() & 0xF);
    pen.width = std::abs(StoredPoint().x);
    pen.brush.color = in_.Read<std::uint32_t>();
    return Created(std::move(pen));
  }

  std::optional<RecordBody> Brush(Type) {
    constexpr std::uint16_t kHatches = 6;
    CBrushObject brush;
    const std::uint16_t style = in_.Read<std::uint16_t>();
    brush.color = in_.Read<std::uint32_t>();
    brush.hatch = static_cast<Hatch>(in_.Read<std::uint16_t>() % kHatches);
    // Pattern brushes come in records of their own; any other style paints solid.
    brush.style = style <= 2 ? static_cast<CBrushObject::Style>(style) : CBrushObject::Style::Solid;
    return Created(std::move(brush));
  }

  std::optional<RecordBody> Font(Type) {
    CFontObject font{Short(), Short(), Short()};
    in_.Skip(2);  // orientation
    if (const std::int32_t weight = Short(); weight != 0) font.weight = weight;
    font.italic = in_.Read<std::uint8_t>() != 0;
    font.underline = in_.Read<std::uint8_t>() != 0;
    font.strikeOut = in_.Read<std::uint8_t>() != 0;
    font.charset = in_.Read<std::uint8_t>();
    font.outPrecision = in_.Read<std::uint8_t>();
    in_.Skip(1);  // clip precision
    font.quality = in_.Read<std::uint8_t>();
    font.pitchAndFamily = in_.Read<std::uint8_t>();
    const std::string_view face =
        platform::AsText(in_.Take(std::min(in_.Remaining(), kFaceNameBytes)));
    font.faceName = std::string(face.substr(0, face.find('\0')));
    return Created(std::move(font));
  }

  template <class T>
  std::optional<RecordBody> Created(T object) {
    return record::CreateObject{objects_.Add(), std::make_shared<const T>(std::move(object))};
  }

  std::vector<IntPoint> Points(std::size_t count) {
    std::vector<IntPoint> points;
    if (count > in_.Remaining() / 4) throw MalformedData("more points than the record holds");
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) points.push_back(StoredPoint());
    return points;
  }

  std::optional<RecordBody> Poly(Type type) {
    const std::uint16_t count = in_.Read<std::uint16_t>();
    return record::Poly{type, Points(count), {}};
  }

  std::optional<RecordBody> PolyPoly(Type type) {
    record::Poly poly{type};
    const std::uint16_t figures = in_.Read<std::uint16_t>();
    std::size_t total = 0;
    for (std::uint16_t i = 0; i < figures; ++i) {
      poly.parts.push_back(in_.Read<std::uint16_t>());
      total += poly.parts.back();
    }
    poly.points = Points(total);
    return poly;
  }

  // The corners come last first: bottom, right, top, left; before them a round rectangle's
  // corner size, height first.
  std::optional<RecordBody> Box(Type type) {
    record::BoxShape shape{type};
    if (type == Type::RoundRect) shape.start = ReversedPoint();
    const IntPoint to = ReversedPoint();
    const IntPoint from = ReversedPoint();
    shape.box = {from.x, from.y, to.x, to.y};
    return shape;
  }

  std::string TextBytes(std::uint16_t count) {
    std::string text(platform::AsText(in_.Take(count)));
    if (count % 2 != 0) in_.Skip(1);  // padded to a word
    return text;
  }

  std::optional<RecordBody> PlainText(Type) {
    const std::uint16_t count = in_.Read<std::uint16_t>();
    record::Text text;
    text.units = TextBytes(count);
    text.reference = ReversedPoint();
    return std::vector<record::Text>{std::move(text)};
  }

  std::optional<RecordBody> PlacedText(Type) {
    record::Text text;
    text.reference = ReversedPoint();
    const std::uint16_t count = in_.Read<std::uint16_t>();
    const std::uint16_t options = in_.Read<std::uint16_t>();
    text.opaque = (options & kOpaque) != 0;
    text.clipped = (options & kClipped) != 0;
    if (text.opaque || text.clipped) {
      const IntPoint from = StoredPoint();
      const IntPoint to = StoredPoint();
      text.rect = {from.x, from.y, to.x, to.y};
    }
    text.units = TextBytes(count);
    if (in_.Remaining() >= 2 * std::size_t{count}) {
      for (std::uint16_t i = 0; i < count; ++i) text.advances.push_back(Short());
    }
    return std::vector<record::Text>{std::move(text)};
  }

  ObjectTable& objects_;
  ByteReader in_{Bytes()};
};

// The mapping of a placed picture: its box, in its own units, fills the frame.
void AddPlacement(const IntRect& box, std::vector<CEmfRecord>& records) {
  const Point origin{double(box.left), double(box.top)};
  const Point size{double(box.right - box.left), double(box.bottom - box.top)};
  records.push_back({0, record::Command{Type::SetMapMode, kAnisotropic}});
  records.push_back({0, record::PointCommand{Type::SetWindowOrg, origin}});
  records.push_back({0, record::PointCommand{Type::SetWindowExt, size}});
  records.push_back({0, record::PointCommand{Type::SetViewportOrg, origin}});
  records.push_back({0, record::PointCommand{Type::SetViewportExt, size}});
}

void ReadRecords(ByteReader file, CEmf& metafile) {
  ObjectTable objects;
  RecordDecoder decoder(objects);
  for (std::uint32_t index = 1; file.Remaining() >= kRecordHeaderSize; ++index) {
    ByteReader head = file;
    const std::uint64_t bytes = 2 * std::uint64_t{head.Read<std::uint32_t>()};
    const std::uint16_t function = head.Read<std::uint16_t>();
    if (bytes < kRecordHeaderSize) throw MalformedData("a record has no size");
    ByteReader parameters(file.Take(bytes));
    parameters.Seek(kRecordHeaderSize);
    try {
      if (auto body = decoder.Decode(function, parameters)) {
        metafile.records.push_back({index, std::move(*body)});
      }
    } catch (const MalformedData&) {
      // The records round it can still be drawn.
    }
    if (function == std::uint16_t(Function::Eof)) break;
  }
  metafile.handleCount = objects.Count();
}

}  // namespace

std::optional<PlaceableHeader> ReadPlaceableHeader(Bytes file) {
  if (file.size() < kPlaceableHeaderSize) return std::nullopt;
  ByteReader header(file.first(kPlaceableHeaderSize));
  if (header.Read<std::uint32_t>() != kPlaceableKey) return std::nullopt;
  header.Skip(2);  // handle
  PlaceableHeader placed;
  for (std::int32_t* edge :
       {&placed.box.left, &placed.box.top, &placed.box.right, &placed.box.bottom}) {
    *edge = header.Read<std::int16_t>();
  }
  placed.unitsPerInch = header.Read<std::int16_t>();  // signed, as the size is
  if (placed.box.right <= placed.box.left || placed.box.bottom <= placed.box.top ||
      placed.unitsPerInch <= 0) {
    return std::nullopt;
  }
  return placed;
}

std::optional<CEmf> LoadPlaceableMetafile(Bytes file) {
  const auto header = ReadPlaceableHeader(file);
  if (!header) return std::nullopt;
  try {
    ByteReader reader(file);
    reader.Seek(kPlaceableHeaderSize);
    reader.Skip(2);  // the kind of metafile
    const std::uint16_t headerWords = reader.Read<std::uint16_t>();
    reader.Seek(kPlaceableHeaderSize + 2 * std::uint64_t{headerWords});

    CEmf metafile;
    const std::int32_t inch = header->unitsPerInch;
    const auto toFrame = [inch](std::int32_t units) {
      return static_cast<std::int32_t>(std::int64_t{units} * kHundredthsOfMillimetrePerInch / inch);
    };
    const IntRect& box = header->box;
    metafile.frame = {toFrame(box.left), toFrame(box.top), toFrame(box.right) - 1,
                      toFrame(box.bottom) - 1};
    metafile.deviceSize = {inch * kDeviceScale, inch * kDeviceScale};
    metafile.deviceMillimetres = {kMillimetresPerFiveInches, kMillimetresPerFiveInches};
    AddPlacement(box, metafile.records);
    ReadRecords(reader, metafile);
    return metafile;
  } catch (const MalformedData&) {
    return std::nullopt;
  }
}

}  // namespace kavolt::gfx
