// The colours of a text view: the fixed ones of its table, and the defaults of the ten that the
// options set.
#pragma once

#include <cstdint>

#include "editor/view/text_painter.h"

namespace kavolt::editor::view_colours {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}

inline constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
inline constexpr std::uint32_t kSilver = Rgb(192, 192, 192);
inline constexpr std::uint32_t kWindowColour = kWhite;
inline constexpr std::uint32_t kScrollBarColour = Rgb(212, 208, 200);

enum ColourIndex {
  kWindowIndex = 0,
  kLineBackgroundIndex = 1,
  kTextIndex = 2,
  kMarginIndex = 3,
  kSelectionBackgroundIndex = 4,
  kSelectionTextIndex = 5,
  kProtectedIndex = 21,
};

inline constexpr std::uint32_t kDefaultOptionColours[kOptionColourCount] = {
    Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 128, 0), Rgb(255, 0, 255),   Rgb(0, 0, 255),
    Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(128, 0, 0), Rgb(128, 128, 128), Rgb(0, 0, 128),
};

// The option colour behind each token class of the colour table.
inline constexpr OptionColour kClassColours[] = {
    OptionColour::Keyword, OptionColour::Comment, OptionColour::Number,
    OptionColour::A,       OptionColour::String,  OptionColour::C,
    OptionColour::E,       OptionColour::B,       OptionColour::D,
};

}  // namespace kavolt::editor::view_colours
