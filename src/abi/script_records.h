// The records of the requests about scripts, expressions and variables.
#pragma once

namespace kavolt::abi {

// The text variables are %A to %Z.
inline constexpr int kTextVariableCount = 26;

inline constexpr int kSeparatorRefused = -1;

struct NumberFormat {
  char* buffer;
  const char* format;  // "*" for the shortest exact text, "*5" for five significant digits
};

}  // namespace kavolt::abi
