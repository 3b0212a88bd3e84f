// The core's rules for cutting argument texts and names into pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::coreutil {

// Upper-cases the text and drops its blanks, both outside double quotes only.
std::string PrepareArguments(std::string_view text);

// The position of the first separator outside double quotes and brackets, or npos.
std::size_t FindSeparator(std::string_view text, char separator);

// The pieces between such separators, empty ones included. An empty text has no pieces.
std::vector<std::string_view> SplitArguments(std::string_view text, char separator = ',');

// Removes the first word and the blanks round it from `text`. A word in double quotes may hold
// blanks, and is returned without its quotes.
std::string_view TakeWord(std::string_view& text);

std::vector<std::string_view> SplitWords(std::string_view text);

// What follows an opening double quote, up to the next one or to the end. None for a text that does
// not begin with a quote.
std::optional<std::string_view> QuotedText(std::string_view text);

struct IndexedName {
  std::string_view keyword;
  std::int32_t number;  // 0 if the name does not end in digits
};

// "DATA12" is element 12 of "DATA".
IndexedName SplitIndexedName(std::string_view name);

}  // namespace kavolt::coreutil
