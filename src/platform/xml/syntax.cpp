#include "platform/xml/syntax.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/text.h"
#include "platform/unicode.h"

namespace kavolt::platform::xml {
namespace {

using Range = std::pair<char32_t, char32_t>;

constexpr Range kCharacters[] = {
    {0x20, 0xD7FF}, {0x9, 0xA}, {0xD, 0xD}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
constexpr Range kNameStarts[] = {
    {'a', 'z'},       {'A', 'Z'},       {'_', '_'},       {':', ':'},
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
constexpr Range kNameContinuations[] = {
    {'0', '9'}, {'-', '.'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

constexpr std::pair<std::string_view, char> kEntities[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};

bool IsIn(std::span<const Range> ranges, char32_t c) {
  return std::ranges::any_of(ranges, [c](Range r) { return c >= r.first && c <= r.second; });
}

// Removes the first character. A broken sequence gives 0, which is allowed nowhere.
char32_t TakeCharacter(std::string_view& text) { return TakeUtf8(text).value_or(0); }

// What stands between "&" and ";"; 0 if that names nothing.
char32_t ReferencedCharacter(std::string_view name) {
  for (const auto& [entity, character] : kEntities) {
    if (name == entity) return character;
  }
  if (!name.starts_with('#')) return 0;
  const bool hexadecimal = name.starts_with("#x");
  name.remove_prefix(hexadecimal ? 2 : 1);
  return ParseInteger<std::uint32_t>(name, hexadecimal ? 16 : 10).value_or(0);
}

}  // namespace

bool IsName(std::string_view text) {
  if (text.empty() || !IsIn(kNameStarts, TakeCharacter(text))) return false;
  while (!text.empty()) {
    const char32_t c = TakeCharacter(text);
    if (!IsIn(kNameContinuations, c) && !IsIn(kNameStarts, c)) return false;
  }
  return true;
}

bool IsCharacterData(std::string_view text) {
  while (!text.empty()) {
    if (!IsIn(kCharacters, TakeCharacter(text))) return false;
  }
  return true;
}

std::optional<std::string> ExpandReferences(std::string_view text) {
  std::string expanded;
  for (std::size_t start; (start = text.find('&')) != text.npos;) {
    const std::size_t end = text.find(';', start);
    if (end == text.npos) return std::nullopt;
    const char32_t c = ReferencedCharacter(text.substr(start + 1, end - start - 1));
    if (!IsIn(kCharacters, c)) return std::nullopt;
    expanded += text.substr(0, start);
    AppendUtf8(expanded, c);
    text.remove_prefix(end + 1);
  }
  return expanded += text;
}

}  // namespace kavolt::platform::xml
