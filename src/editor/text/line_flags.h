// The flags word that every line carries: bookmarks, markers and protection.
#pragma once

#include <cstdint>

namespace kavolt::editor {

enum LineFlag : std::uint32_t {
  kBookmarkMask = 0x3FF,  // numbered bookmarks 0 to 9, one bit each
  kExecutionPoint = 0x10000,
  kBreakpoint = 0x20000,
  kGoToLine = 0x40000,
  kUnnamedBookmark = 0x80000,
  kSecondMark = 0x100000,
  kProtected = 0x200000,
};

inline constexpr int kBookmarkCount = 10;

// Numbered bookmark n as a mask; numbers outside 0 to 9 give a mask that is no bookmark.
constexpr std::uint32_t BookmarkMask(int number) {
  return number < 0 || number > 11 ? 0 : (1u << number) & 0xFFFu;
}

// The index of the one bit of a mask, or -1 for none or several.
constexpr int SingleFlagIndex(std::uint32_t mask) {
  if (mask == 0 || (mask & (mask - 1)) != 0) return -1;
  int index = 0;
  while ((mask & 1u) == 0) {
    mask >>= 1;
    ++index;
  }
  return index;
}

}  // namespace kavolt::editor
