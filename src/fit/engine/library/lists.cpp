#include "fit/engine/library/lists.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

namespace kavolt::fit {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Bytes above 127 count as printable: they are the letters of other alphabets.
bool IsPrintable(char c) { return static_cast<unsigned char>(c) > ' ' && c != '\x7F'; }

}  // namespace

std::string_view NextToken(std::string_view& text, std::string_view separators) {
  text.remove_prefix(std::min(text.find_first_not_of(separators), text.size()));
  std::size_t end = 0;
  while (end < text.size() && separators.find(text[end]) == kNone) {
    if (text[end] == '(') end = std::min(text.find(')', end), text.size() - 1);
    ++end;
  }
  const std::string_view token = text.substr(0, end);
  text.remove_prefix(end);
  return token;
}

std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  for (std::string_view token; !(token = NextToken(text, separators)).empty();) {
    tokens.push_back(token);
  }
  return tokens;
}

std::vector<std::string_view> ListItems(std::string_view list) {
  std::vector<std::string_view> items = SplitTokens(list, ",;");
  for (std::string_view& item : items) item = platform::Trim(item);
  std::erase(items, "");
  return items;
}

std::string_view ItemName(std::string_view item) {
  return platform::Trim(item.substr(0, item.find('=')));
}

std::string_view ItemValue(std::string_view item) {
  const std::size_t equals = item.find('=');
  return equals == kNone ? "" : platform::Trim(item.substr(equals + 1));
}

std::string Join(const std::vector<std::string>& items, char separator) {
  std::string text;
  for (const std::string& item : items) (text += item) += separator;
  if (!text.empty()) text.pop_back();
  return text;
}

std::int16_t ParseOrdinal(std::string_view text) {
  if (text.empty() || std::ranges::any_of(text, platform::IsLetter)) return -1;
  constexpr int kLimit = std::numeric_limits<std::int16_t>::max();
  int value = 0;
  for (char c : text) {
    if (platform::IsDigit(c)) value = std::min(10 * value + (c - '0'), kLimit);
  }
  return static_cast<std::int16_t>(text.starts_with('-') ? -value : value);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && !IsPrintable(text.back())) text.remove_suffix(1);
  return text;
}

std::string CleanFunctionText(std::string_view text) {
  std::string list;
  for (char c : text) {
    if (IsPrintable(c)) list += c;
    if ((c == '\r' || c == '\n') && !list.empty() && !list.ends_with(',')) list += ',';
  }
  if (list.ends_with(',')) list.pop_back();
  return list;
}

std::string ReadIniString(const platform::IniFile& ini, std::string_view section,
                          std::string_view key, std::string_view fallback) {
  const std::string_view value = ini.Value(section, key).value_or(fallback);
  return std::string(TrimTrailingBlanks(value.substr(0, value.find(';'))));
}

bool IsReservedSysVarName(std::string_view name) {
  if (name.size() != 2) return false;
  const char axis = platform::ToUpper(name[0]);
  return axis >= 'X' && axis <= 'Z' && name[1] >= '1' && name[1] <= '4';
}

}  // namespace kavolt::fit
