// A font resource file, and every glyph of the fonts found in it.

#include "fuzz_target.h"
#include "platform/gfx/vector_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::gfx;
  for (const StrokeFont& strokes : ReadStrokeFonts({data, size})) {
    kavolt::fuzz::Accepted();
    CVectorFont font(strokes, true);
    for (char32_t character = 0; character <= 0x100; ++character) font.GetGlyph(character);
  }
  return 0;
}
