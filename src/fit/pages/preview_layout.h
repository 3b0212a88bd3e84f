// Where the preview pictures are drawn: the formula display shows an equation at a fixed
// resolution and scrolls it, the equation control fits it to its height.
#pragma once

#include <optional>

#include "fit/engine/library/previews.h"

namespace kavolt::fit {

inline constexpr int kDisplayPixelsPerInch = 124;

struct PictureExtent {
  int width = 0;
  int height = 0;
};

// The picture in pixels at the display's resolution; none for a header that cannot be drawn.
std::optional<PictureExtent> PicturePixels(const PreviewSize& header);

// The picture in the equation control: the control's height, and the width that keeps the
// picture's aspect. A picture wider than the control is clipped by it, never squashed.
std::optional<PictureExtent> FitToHeight(const PreviewSize& header, int clientHeight);

// Whether the formula display needs its scroll bars, how far they go in lines and character
// widths, and how many of those show. A bar shows when the picture is larger than the whole
// area; the ranges are those of the client that the bars leave, `barExtent` pixels across each.
struct ScrollExtent {
  bool horizontal = false;
  bool vertical = false;
  int maxColumn = 0;
  int maxLine = 0;
  int visibleColumns = 0;
  int visibleLines = 0;
};
ScrollExtent PictureScrollRanges(PictureExtent picture, PictureExtent area, int barExtent,
                                 int charWidth, int lineHeight);

}  // namespace kavolt::fit
