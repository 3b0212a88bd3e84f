// The player that paints a metafile into pixels.
#pragma once

#include "platform/gfx/canvas.h"
#include "platform/gfx/player.h"
#include "platform/gfx/shadow_dc.h"

namespace kavolt::gfx {

// Plays a metafile into pixels, with every raster operation.
class RasterPlayer : public Player {
 public:
  // The frame of the picture fills the canvas.
  RasterPlayer(const CEmf& metafile, FontLibrary& fonts, Canvas& canvas);

 private:
  void SaveDC() override { clips_.SaveDC(); }
  void RestoreDC(std::size_t levels) override { clips_.RestoreDC(levels); }
  void ChangeClip(const record::Clip& clip) override { clips_.Apply(clip, State()); }
  void PaintPath(Paint paint, bool bracketed) override;
  void DrawText(const record::Text& text, const TextRun& run) override;
  void DrawBitmap(const record::Blit& blit) override;
  void DrawRegion(const record::RegionPaint& region) override;
  void SetPixel(const record::Pixel& pixel) override;
  void FloodFill(const record::FloodFill& fill) override;

  const Region* Clip() const { return clips_.GetClip().get(); }
  Coverage Cover(const Rect& rect, const Matrix& toPixels) const;

  Canvas& canvas_;
  ShadowDC clips_;
};

}  // namespace kavolt::gfx
