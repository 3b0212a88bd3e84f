#include "editor/syntax/state_walk.h"

#include <array>
#include <bit>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/syntax/scanners.h"

namespace kavolt::editor {

namespace {

// The bytes that can change a line's state, and the search for the next of them. Where the
// processor can, sixteen bytes are compared at once; the rest of the line goes through a table.
template <char... kBytes>
struct StateBytes {
  static constexpr std::array<bool, 256> kTable = [] {
    std::array<bool, 256> marked{};
    ((marked[static_cast<unsigned char>(kBytes)] = true), ...);
    return marked;
  }();

#if defined(__SSE2__)
  static constexpr std::size_t kBlock = sizeof(__m128i);

  // A bit for each byte of the block that is one of them.
  static unsigned InBlock(const char* at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8((_mm_cmpeq_epi8(block, _mm_set1_epi8(kBytes)) | ...)));
  }
#endif

  // The first of them at or after `from`, or the line's length.
  static std::size_t Next(std::string_view line, std::size_t from) {
#if defined(__SSE2__)
    for (; from + kBlock <= line.size(); from += kBlock) {
      const unsigned hits = InBlock(line.data() + from);
      if (hits != 0) return from + static_cast<std::size_t>(std::countr_zero(hits));
    }
#endif
    while (from < line.size() && !kTable[static_cast<unsigned char>(line[from])]) ++from;
    return from;
  }
};

// Quotes and comment marks open and close literals and comments; in Kavolt C a backslash escapes
// the byte after it, and in scripts brackets open and close section labels.
template <bool kScript>
using LanguageStateBytes = std::conditional_t<kScript, StateBytes<'"', '\'', '/', '*', '[', ']'>,
                                              StateBytes<'"', '\'', '/', '*', '\\'>>;

// Bytes of characters beyond ASCII are passed over by the scanners, even by an escape.
std::size_t NextAsciiByte(std::string_view line, std::size_t from) {
  while (from < line.size() && static_cast<unsigned char>(line[from]) >= 0x80) ++from;
  return from;
}

// The state after the byte at `i`, which is one that can change it and is not escaped.
template <bool kScript>
std::uint32_t Step(std::uint32_t s, std::string_view line, std::size_t i) {
  const char c = line[i];
  const bool afterSlash = i > 0 && line[i - 1] == '/';
  if (!kScript && c == '\\') return s | kAfterBackslash;
  if (kScript && (s & kInSection) == kInSection) {
    if (c == ']' && !(i > 0 && line[i - 1] == '\\')) s &= ~kInSection;
  } else if ((s & kInString) != 0) {
    if (c == '"') s &= ~kInString;
  } else if ((s & kInCharacter) != 0) {
    if (c == '\'') s &= ~kInCharacter;
  } else if ((s & kInBlockComment) != 0) {
    if (ClosesBlockComment(line, i)) s &= ~kInBlockComment;
  } else if (c == '/' && afterSlash) {
    s |= kInLineComment;
  } else if (c == '"') {
    s |= kInString;
  } else if (c == '\'') {
    s |= kInCharacter;
  } else if (c == '*' && afterSlash) {
    s |= kInBlockComment;
  } else if (kScript && c == '[') {
    s |= kInSection;
  }
  return s;
}

// The walk of the full scan, visiting only the bytes that can change the state, and the byte that
// an escape consumes. A line comment ends the walk: nothing after it counts.
template <bool kScript>
std::uint32_t WalkBytes(std::uint32_t s, std::string_view line) {
  for (std::size_t i = 0;; ++i) {
    if (!kScript && (s & kAfterBackslash) != 0) {
      i = NextAsciiByte(line, i);
      if (i == line.size()) return s;
      s &= ~kAfterBackslash;
      continue;
    }
    i = LanguageStateBytes<kScript>::Next(line, i);
    if (i == line.size()) return s;
    s = Step<kScript>(s, line, i);
    if ((s & kInLineComment) != 0) return s;
  }
}

template <bool kScript>
std::uint32_t LineEndState(std::uint32_t state, std::string_view line) {
  const std::uint32_t passed = state & ~kLineStateBits;
  if (line.empty()) return passed | (state & kInBlockComment);
  std::uint32_t s = state & kLineStateBits;
  if ((s & kInLineComment) == 0) s = WalkBytes<kScript>(s, line);
  // Only a Kavolt C line that ends in a backslash carries its whole state on.
  if (!kScript && line.back() == '\\') return passed | s;
  return passed | (s & kInBlockComment);
}

}  // namespace

std::uint32_t CLineEndState(std::uint32_t state, std::string_view line) {
  return LineEndState<false>(state, line);
}

std::uint32_t ScriptLineEndState(std::uint32_t state, std::string_view line) {
  return LineEndState<true>(state, line);
}

}  // namespace kavolt::editor
