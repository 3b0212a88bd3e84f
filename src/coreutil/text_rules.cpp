#include "coreutil/text_rules.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::coreutil {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

std::size_t FindTokenEnd(std::string_view text, char separator) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (separator == kAnyBlanks ? platform::IsBlank(text[i]) : text[i] == separator) return i;
    if (text[i] != '"') continue;
    if (const std::size_t closing = text.find('"', i + 1); closing != kNowhere) i = closing;
  }
  return kNowhere;
}

std::filesystem::file_type TypeOf(std::string_view path) {
  std::error_code ignored;
  return std::filesystem::status(platform::PathFromText(path), ignored).type();
}

}  // namespace

std::vector<std::string> SplitTokens(std::string_view text, char separator) {
  std::vector<std::string> tokens;
  while (true) {
    if (separator == kAnyBlanks) text = platform::TrimLeft(text);
    const std::size_t end = FindTokenEnd(text, separator);
    tokens.emplace_back(platform::Unquote(text.substr(0, end)));
    if (end == kNowhere) return tokens;
    text.remove_prefix(end + 1);
  }
}

bool MatchesPattern(std::string_view text, std::string_view pattern, bool caseSensitive) {
  const auto fold = [=](char c) { return caseSensitive ? c : platform::ToLower(c); };
  // On a mismatch it is enough to let the last star take one character more.
  std::size_t afterStar = kNowhere;
  std::size_t starEnd = 0;
  std::size_t p = 0;
  for (std::size_t t = 0; t < text.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      afterStar = ++p;
      starEnd = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(text[t]))) {
      ++p;
      ++t;
    } else if (afterStar != kNowhere) {
      p = afterStar;
      t = ++starEnd;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', p) == kNowhere;
}

bool IsFolder(std::string_view path) {
  return TypeOf(path) == std::filesystem::file_type::directory;
}

bool IsFile(std::string_view path) { return TypeOf(path) == std::filesystem::file_type::regular; }

std::optional<std::string> ReadLine(std::FILE* stream, std::size_t capacity) {
  std::string line;
  for (int c = 0; c != '\n' && line.size() < capacity && (c = getc_unlocked(stream)) != EOF;) {
    line += static_cast<char>(c);
  }
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace kavolt::coreutil
