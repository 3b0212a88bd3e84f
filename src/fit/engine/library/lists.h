// The lists and values in the texts of a function definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace kavolt::fit {

// Removes the first token from `text`; empty when there is none. Separators between "(" and the
// next ")" do not count.
std::string_view NextToken(std::string_view& text, std::string_view separators);
std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators);

// The items of a list that commas or semicolons separate, trimmed and without the empty ones.
std::vector<std::string_view> ListItems(std::string_view list);
inline int CountListNames(std::string_view list) { return int(ListItems(list).size()); }

// What precedes and what follows the "=" of an item such as "x=Data1_A".
std::string_view ItemName(std::string_view item);
std::string_view ItemValue(std::string_view item);

std::string Join(const std::vector<std::string>& items, char separator);

// The number that the digits of the text spell; -1 if it is empty or has a letter, as "N/A" does.
std::int16_t ParseOrdinal(std::string_view text);

// Cuts blanks and control characters from the end.
std::string_view TrimTrailingBlanks(std::string_view text);

// Makes one list of a text with an item on each line.
std::string CleanFunctionText(std::string_view text);

// The value up to its comment; `fallback` if there is no such key.
std::string ReadIniString(const platform::IniFile& ini, std::string_view section,
                          std::string_view key, std::string_view fallback = {});

// X1 to X4, Y1 to Y4 and Z1 to Z4.
bool IsReservedSysVarName(std::string_view name);

}  // namespace kavolt::fit
