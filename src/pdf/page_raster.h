// Pixels for what PDF cannot express.
#pragma once

#include <map>

#include "platform/gfx/font_library.h"
#include "platform/gfx/metafile.h"

namespace kavolt::pdf {

struct RasterPiece {
  gfx::SharedBitmap bitmap;
  gfx::Matrix placement;  // from the unit square to page space
};

using RasterPieces = std::map<std::uint32_t, RasterPiece>;

// The resolution, in pixels per inch, is lowered where the page would be too large.
RasterPiece RenderPage(const gfx::CEmf& metafile, gfx::FontLibrary& fonts, double resolution);

// Each of the logical areas as it looks just after the record of that index, on a white page. An
// area that is off the page gives no piece.
RasterPieces CaptureRecords(const gfx::CEmf& metafile, gfx::FontLibrary& fonts, double resolution,
                            const std::map<std::uint32_t, gfx::Rect>& areas);

}  // namespace kavolt::pdf
