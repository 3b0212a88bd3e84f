// What must be known of the whole picture before its first operator is written.
#pragma once

#include <map>
#include <unordered_set>

#include "pdf/fonts/font_manager.h"
#include "platform/gfx/player.h"

namespace kavolt::pdf {

// Records are known by their index.
struct PagePlan {
  // The picture can be reproduced only as one raster image.
  bool rasterPage = false;

  // PDF can only narrow a clip. Where a picture does more, its clips are worked out as regions of
  // device pixels, and written whole after each change.
  bool regionMode = false;

  // The clip records under which something is drawn.
  std::unordered_set<std::uint32_t> usedClips;

  // The records to be cut out of a raster image of the page, with their logical areas.
  std::map<std::uint32_t, gfx::Rect> captures;
};

// Plays the picture without writing, and records its text with `fonts`.
PagePlan DryRun(const gfx::CEmf& metafile, gfx::FontLibrary& library, CPDFInfo& fonts);

// From device pixels to page space: the points of the frame, turned over so that y is upward.
gfx::Matrix DeviceToPage(const gfx::CEmf& metafile);

// Whether painting with this mode takes no account of what lies beneath.
constexpr bool IsPlainPaint(gfx::Rop2 mode) {
  using enum gfx::Rop2;
  return mode == Black || mode == NotCopyPen || mode == CopyPen || mode == White;
}

// The mode of the fill that a bitmap operation amounts to, if it uses neither source nor page.
std::optional<gfx::Rop2> AsFill(gfx::Rop3 rop);

constexpr bool IsCopy(gfx::Rop3 rop) {
  return rop == gfx::Rop3::SourceCopy || rop == gfx::Rop3::NotSourceCopy;
}

}  // namespace kavolt::pdf
