#include "platform/gfx/player.h"

#include <stdexcept>

#include "platform/gfx/shapes.h"

namespace kavolt::gfx {
namespace {

using Type = RecordType;

// The values of the records that set a mode.
constexpr std::uint32_t kOpaque = 2;
constexpr std::uint32_t kWinding = 2;
constexpr std::uint32_t kCounterClockwise = 1;
constexpr std::uint32_t kStockBit = 0x80000000;

// Each save copies the path, so a small file could otherwise take quadratic time and memory.
constexpr std::size_t kMaxSavedPoints = 1 << 23;

constexpr double kDefaultFontPoints = 12;

template <class T>
T* Get(const GraphicObject& object) {
  const auto* pointer = std::get_if<std::shared_ptr<T>>(&object);
  return pointer == nullptr ? nullptr : pointer->get();
}

template <class T>
void SelectInto(std::shared_ptr<T>& slot, const GraphicObject& object) {
  if (Get<T>(object) != nullptr) slot = std::get<std::shared_ptr<T>>(object);
}

template <class T>
void Deselect(std::shared_ptr<T>& slot, const GraphicObject& object) {
  if (slot.get() == Get<T>(object)) slot = nullptr;
}

}  // namespace

Player::Player(const CEmf& metafile, FontLibrary& fonts, const Matrix& deviceToSurface)
    : metafile_(metafile),
      fonts_(fonts),
      deviceToSurface_(deviceToSurface),
      objects_(metafile.handleCount) {
  states_.back().logicalToSurface = deviceToSurface;
  Path().MoveTo(deviceToSurface.Apply({}));
  for (const StockObject number :
       {StockObject::BlackPen, StockObject::WhiteBrush, StockObject::DefaultPalette}) {
    SelectStockObject(number);
  }
}

void Player::PlayRecords(std::uint32_t lastIndex) {
  const std::vector<CEmfRecord>& records = metafile_.records;
  while (next_ < records.size() && records[next_].index <= lastIndex) {
    std::visit([this](const auto& body) { Play(body); }, records[next_++].body);
  }
}

bool Player::IsUndoneAtOnce() const {
  if (next_ == metafile_.records.size()) return true;
  const auto* command = std::get_if<record::Command>(&metafile_.records[next_].body);
  return command != nullptr && command->type == Type::RestoreDC;
}

bool Player::CanPaint() const { return State().logicalToSurface.Invert().has_value(); }

void Player::ChangeMapping(auto&& change) {
  if (IsUndoneAtOnce()) return;
  CExtState& state = states_.back();
  change(state.mapping);
  state.logicalToSurface = state.mapping.LogicalToDevice().Multiply(deviceToSurface_);
}

void Player::DrawShape(const auto& shape, Paint paint) {
  CExtState& state = states_.back();
  const bool bracketed = state.path.IsOpen();
  if (!bracketed) state.path.Begin();
  ShapeBuilder(state.path, state.logicalToSurface, state.mapping.IsYAxisDown(),
               state.counterClockwise)
      .AddToPath(shape);
  if (!bracketed) FinishPath(paint, false);
}

void Player::FinishPath(Paint paint, bool bracketed) {
  Path().End();
  if (!Path().IsEmpty() && CanPaint()) PaintPath(paint, bracketed);
  Path().Abort();
}

void Player::Save() {
  savedPoints_ += Path().PointCount();
  if (savedPoints_ > kMaxSavedPoints) throw std::length_error("a path is saved too often");
  states_.push_back(states_.back());
  SaveDC();
}

// Absolute levels are not supported and count as -1.
void Player::Restore(std::int32_t level) {
  const std::size_t levels =
      std::min<std::size_t>(level < 0 ? -std::int64_t{level} : 1, states_.size() - 1);
  states_.resize(states_.size() - levels);
  RestoreDC(levels);
}

void Player::Play(const record::Command& command) {
  CExtState& state = states_.back();
  const std::uint32_t value = command.value;
  switch (command.type) {
    case Type::SetBkMode:
      state.opaqueBackground = value == kOpaque;
      break;
    case Type::SetPolyFillMode:
      state.fillRule = value == kWinding ? FillRule::Winding : FillRule::EvenOdd;
      break;
    case Type::SetRop2:
      if (Rop2{value} >= Rop2::Black && Rop2{value} <= Rop2::White) state.rop2 = Rop2{value};
      break;
    case Type::SetTextAlign:
      state.textAlign = value;
      break;
    case Type::SetTextColor:
      state.textColor = value;
      break;
    case Type::SetBkColor:
      state.backgroundColor = value;
      break;
    case Type::SetArcDirection:
      state.counterClockwise = value == kCounterClockwise;
      break;
    case Type::SetMiterLimit:
      state.miterLimit = std::max(value, 1u);
      break;
    case Type::SetMapMode:
      return ChangeMapping(
          [&](Mapping& m) { m.SetMapMode(value, metafile_.PixelsPerMillimetre()); });
    case Type::SaveDC:
      return Save();
    case Type::RestoreDC:
      return Restore(static_cast<std::int32_t>(value));
    case Type::SelectObject:
    case Type::SelectPalette:
      if (value & kStockBit) return SelectStockObject(StockObject{value & ~kStockBit});
      return Select(FindObject(value));
    case Type::DeleteObject:
      return RemoveObject(value);
    case Type::BeginPath:
      return state.path.Begin();
    case Type::EndPath:
      return state.path.End();
    case Type::AbortPath:
      return state.path.Abort();
    case Type::CloseFigure:
      return state.path.CloseFigure();
    case Type::FillPath:
      return FinishPath(Paint::Fill, true);
    case Type::StrokePath:
      return FinishPath(Paint::Stroke, true);
    case Type::StrokeAndFillPath:
      return FinishPath(Paint::StrokeAndFill, true);
    default:
      return EndPicture();
  }
}

void Player::Play(const record::PointCommand& command) {
  const auto map = [&](void (Mapping::*change)(Point)) {
    ChangeMapping([&](Mapping& mapping) { (mapping.*change)(command.point); });
  };
  switch (command.type) {
    case Type::MoveTo:
      return Path().MoveTo(State().logicalToSurface.Apply(command.point));
    case Type::LineTo:
      return DrawShape(command, Paint::Stroke);
    case Type::SetWindowOrg:
      return map(&Mapping::SetWindowOrg);
    case Type::SetWindowExt:
      return map(&Mapping::SetWindowExt);
    case Type::ScaleWindowExt:
      return map(&Mapping::ScaleWindowExt);
    case Type::SetViewportOrg:
      return map(&Mapping::SetViewportOrg);
    case Type::SetViewportExt:
      return map(&Mapping::SetViewportExt);
    case Type::ScaleViewportExt:
      return map(&Mapping::ScaleViewportExt);
    default:
      states_.back().brushOrigin = Round(command.point);
  }
}

void Player::Play(const record::WorldTransform& change) {
  ChangeMapping([&](Mapping& mapping) { mapping.ModifyWorldTransform(change); });
}

const GraphicObject& Player::FindObject(std::uint32_t index) const {
  static const GraphicObject kNone;
  return index < objects_.size() ? objects_[index] : kNone;
}

// Fonts and palettes get a copy, since playing may change them.
GraphicObject Player::Adopt(const GraphicObject& object) const {
  if (const auto* palette = Get<CPaletteObject>(object)) {
    return std::make_shared<CPaletteObject>(*palette);
  }
  if (const auto* font = Get<const CFontObject>(object)) {
    CFontObject copy = *font;
    SubstituteFont(copy);
    return std::make_shared<const CFontObject>(std::move(copy));
  }
  return object;
}

void Player::Select(const GraphicObject& object) {
  CExtState& state = states_.back();
  SelectInto(state.pen, object);
  SelectInto(state.brush, object);
  SelectInto(state.font, object);
  SelectInto(state.palette, object);
}

void Player::SelectStockObject(StockObject number) {
  Select(Adopt(MakeStockObject(number, metafile_.PixelsPerMillimetre().y)));
}

void Player::RemoveObject(std::uint32_t index) {
  if (index >= objects_.size()) return;
  const GraphicObject object = std::exchange(objects_[index], {});
  CExtState& state = states_.back();
  Deselect(state.pen, object);
  Deselect(state.brush, object);
  Deselect(state.font, object);
  Deselect(state.palette, object);
  if (!state.palette) SelectStockObject(StockObject::DefaultPalette);
}

const CBrushObject* Player::BrushOf(const record::RegionPaint& region) const {
  const bool hasOwn = region.type == Type::FillRgn || region.type == Type::FrameRgn;
  const auto* own = hasOwn ? Get<const CBrushObject>(FindObject(region.brushIndex)) : nullptr;
  return own != nullptr ? own : State().brush.get();
}

void Player::Play(const record::CreateObject& creation) {
  if (creation.index < objects_.size()) objects_[creation.index] = Adopt(creation.object);
}

void Player::Play(const record::SetPaletteEntries& change) {
  auto* palette = Get<CPaletteObject>(FindObject(change.index));
  if (palette == nullptr) return;
  std::int64_t position = change.first;
  for (const Color color : change.entries) {
    if (position >= 0 && position < std::ssize(palette->entries))
      palette->entries[position] = color;
    ++position;
  }
}

void Player::Play(const record::ResizePalette& change) {
  if (auto* palette = Get<CPaletteObject>(FindObject(change.index))) {
    palette->entries.resize(change.count);
  }
}

void Player::Play(const record::Poly& poly) {
  const bool filled = poly.type == Type::Polygon || poly.type == Type::PolyPolygon;
  DrawShape(poly, filled ? Paint::StrokeAndFill : Paint::Stroke);
}

void Player::Play(const record::BoxShape& shape) {
  const bool open = shape.type == Type::Arc || shape.type == Type::ArcTo;
  DrawShape(shape, open ? Paint::Stroke : Paint::StrokeAndFill);
}

void Player::Play(const record::AngleArc& arc) { DrawShape(arc, Paint::Stroke); }

void Player::Play(const record::Pixel& pixel) {
  if (CanPaint()) SetPixel(pixel);
}

void Player::Play(const record::FloodFill& fill) {
  if (CanPaint()) FloodFill(fill);
}

void Player::Play(const record::Clip& clip) {
  const bool usesPath = clip.type == Type::SelectClipPath;
  if (!IsUndoneAtOnce() && !(usesPath && Path().IsEmpty())) ChangeClip(clip);
  if (usesPath) Path().Abort();
}

void Player::Play(const record::RegionPaint& region) {
  if (CanPaint()) DrawRegion(region);
}

void Player::Play(const std::unique_ptr<const record::Blit>& blit) {
  if (blit->placement.Multiply(State().logicalToSurface).Invert()) DrawBitmap(*blit);
}

TextRun Player::LayOut(const record::Text& text) {
  if (!State().font) SelectStockObject(StockObject::SystemFont);
  const CExtState& state = State();
  const Point unitInPoints =
      state.mapping.LogicalToDevice().Multiply(metafile_.DeviceToPoints()).ApplyToVector({0, 1});
  const double defaultSize = kDefaultFontPoints / std::hypot(unitInPoints.x, unitInPoints.y);
  return TextRun(text, state, fonts_.Realise(*state.font, defaultSize));
}

void Player::Play(const std::vector<record::Text>& texts) {
  if (!CanPaint()) return;
  for (const record::Text& text : texts) {
    const TextRun run = LayOut(text);
    DrawText(text, run);
    if (const auto position = run.NextPosition()) {
      Path().MoveTo(State().logicalToSurface.Apply(*position));
    }
  }
}

}  // namespace kavolt::gfx
