// Colours as a person tells them apart on a picture: the red of a graph's fitted curve, the dark
// of its data and frame.
#pragma once

#include <cstdint>

#include "journeys/support/accessible.h"
#include "journeys/support/desktop.h"

namespace kavolt::journey {

// Of a colour 0xRRGGBB.
inline bool IsRed(std::uint32_t colour) {
  const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  return red > 150 && green < 90 && blue < 90;
}

inline bool IsDark(std::uint32_t colour) {
  const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  return red < 90 && green < 90 && blue < 90;
}

// Whether a red line, the colour of a graph's second plot, crosses a few columns through the
// middle of the picture within its top third: where a curve fitted to a peak in the middle
// passes, and a curve of the starting values, which lies lower, does not.
inline bool ShowsARedPeak(const Desktop& screen, const Box& picture) {
  for (int dx = -8; dx <= 8; dx += 4) {
    for (int y = picture.y; y < picture.y + picture.height / 3; ++y) {
      if (IsRed(screen.ColourAt(picture.CentreX() + dx, y))) return true;
    }
  }
  return false;
}

}  // namespace kavolt::journey
