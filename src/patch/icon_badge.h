// The badge that a translated program's 16-colour icons carry in their lower right corner.
#pragma once

#include <string>

namespace kavolt::patch {

enum class BadgeSizes { LargeAndSmall, LargeOnly };

// Stamps the badge onto an icon image (an information header, its colour table, the colour bits
// and the mask) when it is a plain 4-bit icon of a size that has a glyph; false leaves it as it
// was.
bool StampBadge(std::string& image, BadgeSizes sizes);

}  // namespace kavolt::patch
