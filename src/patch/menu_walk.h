// Where the item list of a plain menu resource ends, the same in PE and NE files.
#pragma once

#include <cstdint>

namespace kavolt::patch {

inline constexpr std::uint16_t kMenuPopup = 0x10;
inline constexpr std::uint16_t kMenuEnd = 0x80;

// Counts the open lists; a popup that ends its list closes with its own last item, so it opens
// nothing more. The walk ends when the last top-level popup's list or the top-level list closes.
struct MenuWalk {
  int open = 0;
  bool lastTopPopup = false;

  bool Ends(std::uint16_t flags) {
    const bool end = (flags & kMenuEnd) != 0;
    if (flags & kMenuPopup) {
      if (!end) {
        ++open;
      } else if (open == 0) {
        lastTopPopup = true;
        ++open;
      }
      return false;
    }
    if (!end) return false;
    --open;
    return (lastTopPopup && open == 0) || open < 0;
  }
};

}  // namespace kavolt::patch
