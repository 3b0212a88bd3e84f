// The records of the requests about scripts, expressions and variables.
#pragma once

#include <cstdint>

namespace kavolt::abi {

// The text variables are %A to %Z.
inline constexpr int kTextVariableCount = 26;

inline constexpr int kSeparatorRefused = -1;

// The bits of the style with which a text is shown.
inline constexpr std::uint32_t kTextToLog = 1;
inline constexpr std::uint32_t kTextEndsLine = 8;
inline constexpr std::uint32_t kTextAsNotice = 16;
inline constexpr std::uint32_t kTextAsWarning = 32;

// Until a script gives them a text, these two name the active dataset and the active window.
inline constexpr int kActiveDatasetVariable = 'C' - 'A';
inline constexpr int kActiveWindowVariable = 'H' - 'A';

struct NumberFormat {
  char* buffer;
  const char* format;  // "*" for the shortest exact text, "*5" for five significant digits
};

}  // namespace kavolt::abi
