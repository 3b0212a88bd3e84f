// The core's rules for the texts of string values.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::coreutil {

inline constexpr char kAnyBlanks = '\0';

// n separators give n + 1 tokens; with kAnyBlanks a run of blanks is one separator and a leading
// run is none. Between a pair of double quotes nothing separates, and a token loses the quotes that
// enclose it.
std::vector<std::string> SplitTokens(std::string_view text, char separator);

// In the pattern "*" stands for any run of characters and "?" for any one.
bool MatchesPattern(std::string_view text, std::string_view pattern, bool caseSensitive);

bool IsFolder(std::string_view path);
bool IsFile(std::string_view path);

// At most `capacity` characters of the next line, with its end; nothing if none could be read.
std::optional<std::string> ReadLine(std::FILE* stream, std::size_t capacity);

}  // namespace kavolt::coreutil
