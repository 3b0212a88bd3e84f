#include "coreutil/tokens.h"

#include <algorithm>

#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::coreutil {

constexpr std::size_t kNone = std::string_view::npos;

std::string PrepareArguments(std::string_view text) {
  std::string prepared;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) {
      prepared += c;
    } else if (!platform::IsBlank(c)) {
      prepared += platform::ToUpper(c);
    }
  }
  return prepared;
}

std::size_t FindSeparator(std::string_view text, char separator) {
  bool quoted = false;
  std::size_t depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == separator && depth == 0) return i;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
  }
  return kNone;
}

std::vector<std::string_view> SplitArguments(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  for (std::size_t end; (end = FindSeparator(text, separator)) != kNone;) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::string_view TakeWord(std::string_view& text) {
  text = platform::TrimLeft(text);
  const std::size_t close = text.starts_with('"') ? text.find('"', 1) : kNone;
  const std::size_t length =
      close != kNone ? close + 1 : std::ranges::find_if(text, platform::IsBlank) - text.begin();
  const std::string_view word = text.substr(0, length);
  text = platform::TrimLeft(text.substr(length));
  return platform::Unquote(word);
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  for (text = platform::TrimLeft(text); !text.empty();) words.push_back(TakeWord(text));
  return words;
}

std::optional<std::string_view> QuotedText(std::string_view text) {
  if (!text.starts_with('"')) return std::nullopt;
  text.remove_prefix(1);
  return text.substr(0, text.find('"'));
}

IndexedName SplitIndexedName(std::string_view name) {
  std::size_t length = name.size();
  while (length > 0 && platform::IsDigit(name[length - 1])) --length;
  return {name.substr(0, length), LeadingInteger(name.substr(length))};
}

}  // namespace kavolt::coreutil
