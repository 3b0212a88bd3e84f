// The player that walks a metafile's records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/dc_state.h"
#include "platform/gfx/font_library.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/text_run.h"

namespace kavolt::gfx {

enum class Paint { Stroke = 1, Fill = 2, StrokeAndFill = 3 };

constexpr bool Strokes(Paint paint) { return paint != Paint::Fill; }
constexpr bool Fills(Paint paint) { return paint != Paint::Stroke; }

// Plays a metafile once. It keeps the state, the objects and the path, and leaves clipping and
// painting to the derived class. Nothing is painted while the mapping collapses the plane.
class Player {
 public:
  Player(const CEmf& metafile, FontLibrary& fonts, const Matrix& deviceToSurface);
  virtual ~Player() = default;

  // Goes on to the end, or up to and including the record of the given index.
  void PlayRecords(std::uint32_t lastIndex = UINT32_MAX);

  const CExtState& State() const { return states_.back(); }

 protected:
  std::uint32_t RecordIndex() const { return metafile_.records[next_ - 1].index; }

  // The brush that a region record paints with; may be null.
  const CBrushObject* BrushOf(const record::RegionPaint& region) const;

  // For text that becomes part of the open path.
  CPathList& Path() { return states_.back().path; }

  virtual void SubstituteFont(CFontObject&) const {}
  virtual void SaveDC() = 0;
  virtual void RestoreDC(std::size_t levels) = 0;  // may be 0
  virtual void ChangeClip(const record::Clip& clip) = 0;

  // The path of the state is not empty. `bracketed` tells a path from a single shape.
  virtual void PaintPath(Paint paint, bool bracketed) = 0;
  virtual void DrawText(const record::Text& text, const TextRun& run) = 0;
  virtual void DrawBitmap(const record::Blit& blit) = 0;
  virtual void DrawRegion(const record::RegionPaint& region) = 0;
  virtual void SetPixel(const record::Pixel&) {}
  virtual void FloodFill(const record::FloodFill&) {}
  virtual void EndPicture() {}

 private:
  void Play(const record::Command& command);
  void Play(const record::PointCommand& command);
  void Play(const record::WorldTransform& change);
  void Play(const record::CreateObject& creation);
  void Play(const record::SetPaletteEntries& change);
  void Play(const record::ResizePalette& change);
  void Play(const record::Poly& poly);
  void Play(const record::BoxShape& shape);
  void Play(const record::AngleArc& arc);
  void Play(const record::Pixel& pixel);
  void Play(const record::FloodFill& fill);
  void Play(const record::Clip& clip);
  void Play(const record::RegionPaint& region);
  void Play(const std::unique_ptr<const record::Blit>& blit);
  void Play(const std::vector<record::Text>& texts);

  bool IsUndoneAtOnce() const;
  bool CanPaint() const;
  void ChangeMapping(auto&& change);
  void DrawShape(const auto& shape, Paint paint);
  void FinishPath(Paint paint, bool bracketed);
  void Save();
  void Restore(std::int32_t level);

  const GraphicObject& FindObject(std::uint32_t index) const;
  GraphicObject Adopt(const GraphicObject& object) const;
  void Select(const GraphicObject& object);
  void SelectStockObject(StockObject number);
  void RemoveObject(std::uint32_t index);
  TextRun LayOut(const record::Text& text);

  const CEmf& metafile_;
  FontLibrary& fonts_;
  Matrix deviceToSurface_;
  std::size_t next_ = 0;
  std::vector<CExtState> states_{1};
  std::vector<GraphicObject> objects_;
  std::size_t savedPoints_ = 0;
};

}  // namespace kavolt::gfx
