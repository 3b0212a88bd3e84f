// The engine of the text readers: cuts a file into tokens at the list separator and at line ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "objects/file/buffered_file.h"

namespace kavolt::file {

// What ends a line.
enum class LineMode : std::int32_t { CrLf = 0, Lf = 1, Cr = 2 };

constexpr std::string_view LineEnd(LineMode mode) {
  return mode == LineMode::CrLf ? "\r\n" : mode == LineMode::Lf ? "\n" : "\r";
}

struct TextSettings {
  LineMode lineMode = LineMode::CrLf;
  char separator = ',';
  bool newActions = false;

  // The digits, "-", ".", "E" and "e", unless one of them is the separator. Not "+".
  bool IsNumberCharacter(char c) const;
};

// How far a read has come.
struct TextProgress {
  char last = '\0';
  std::uint64_t read = 0;
  std::uint64_t accepted = 0;
  std::uint64_t tokenEnds = 0;  // separators, line ends, and the file's last character
  std::uint64_t lineEnds = 0;
};

// What one kind of read makes of the text.
struct TokenRules {
  // Whether a character belongs in the token. The progress is that before the character.
  std::function<bool(char, const TextProgress&)> acceptChar;

  // Whether the read is over, which it is at the end of the file in any case.
  std::function<bool(const TextProgress&)> isDone;

  // Takes each token that is not empty, and the one that ends the read even if it is.
  std::function<void(const std::string&, const TextProgress&)> storeToken;

  // If false, all that is accepted is one token.
  bool splitsTokens = true;
};

// With nothing left to read this is a Failure, except on an empty file under the old numbering.
TextProgress ReadTokens(BufferedFile& file, const TextSettings& settings, const TokenRules& rules);

// The missing value for a token that is no number.
double TokenValue(std::string_view token);

}  // namespace kavolt::file
