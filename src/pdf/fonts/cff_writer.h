// Font programs in the Compact Font Format.
#pragma once

#include <string>

#include "pdf/fonts/glyph_set.h"

namespace kavolt::pdf {

// A font program in the Compact Font Format, with Type 2 charstrings and without hints.
std::string MakeCffProgram(const std::string& name, const GlyphSet& font);

}  // namespace kavolt::pdf
