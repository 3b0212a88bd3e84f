// Pictures cut from one of the library's bitmap strips.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/cell_canvas.h"

namespace kavolt::controls {

struct BitmapStrip {
  unsigned id = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 4;
  std::vector<ColorRef> pixels;  // row by row from the top

  ColorRef At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The strip of that number; null for a number that names none.
PROPCTRLS_API const BitmapStrip* FindBitmapStrip(unsigned id);

struct PROPCTRLS_API ImageList {
  const BitmapStrip* strip = nullptr;
  int imageWidth = 0;

  bool IsLoaded() const { return strip != nullptr && imageWidth > 0; }
  int Count() const { return IsLoaded() ? strip->width / imageWidth : 0; }
  int ImageHeight() const { return IsLoaded() ? strip->height : 0; }
  // Empty when the strip does not exist.
  static ImageList Load(unsigned bitmapId, int imageWidth);
};

}  // namespace kavolt::controls
