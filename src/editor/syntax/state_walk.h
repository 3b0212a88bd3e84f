// The state at the end of a line without its runs, for the lines above the painted ones. Only a
// few bytes can change the state, so the walk jumps from one of them to the next.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

// The state bits that a line may change; the rest pass through it.
inline constexpr std::uint32_t kLineStateBits = 0xFF;

// A slash that ends a block comment: after an asterisk, but not as the third byte of "/*/".
inline bool ClosesBlockComment(std::string_view line, std::size_t i) {
  return line[i] == '/' && i > 0 && line[i - 1] == '*' && !(i > 1 && line[i - 2] == '/');
}

// Each gives what the language's full scan gives for the line, from any state.
std::uint32_t CLineEndState(std::uint32_t state, std::string_view line);
std::uint32_t ScriptLineEndState(std::uint32_t state, std::string_view line);

}  // namespace kavolt::editor
