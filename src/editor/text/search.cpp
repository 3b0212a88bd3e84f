#include "editor/text/search.h"

#include <algorithm>
#include <string>

namespace kavolt::editor {

namespace {

bool IsWordByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One line prepared for comparing: upper-cased unless case matters.
class Matcher {
 public:
  Matcher(std::string_view text, std::uint32_t options)
      : options_(options), text_(Prepared(text, options)) {}

  // Occurrences in the line that start at or after `from` and before `before`: the first, or
  // with `last` the last.
  std::optional<std::int32_t> Find(std::string_view line, std::int32_t from, std::int32_t before,
                                   bool last) {
    const std::string_view prepared = Prepare(line);
    std::optional<std::int32_t> found;
    std::size_t at = static_cast<std::size_t>(std::max(from, 0));
    while (at <= prepared.size()) {
      const std::size_t hit = prepared.find(text_, at);
      if (hit == std::string_view::npos || static_cast<std::int32_t>(hit) >= before) break;
      if (IsWholeWord(line, hit)) {
        found = static_cast<std::int32_t>(hit);
        if (!last) break;
      }
      at = hit + 1;  // A rejected or passed occurrence: go on after its first byte.
    }
    return found;
  }

 private:
  static std::string Prepared(std::string_view text, std::uint32_t options) {
    std::string out(text);
    if ((options & kMatchCase) == 0) std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
  }

  std::string_view Prepare(std::string_view line) {
    if ((options_ & kMatchCase) != 0) return line;
    scratch_.resize(line.size());
    std::transform(line.begin(), line.end(), scratch_.begin(), Upper);
    return scratch_;
  }

  bool IsWholeWord(std::string_view line, std::size_t hit) const {
    if ((options_ & kWholeWord) == 0) return true;
    const std::size_t end = hit + text_.size();
    if (hit > 0 && IsWordByte(line[hit - 1])) return false;
    return end >= line.size() || !IsWordByte(line[end]);
  }

  std::uint32_t options_;
  std::string text_;
  std::string scratch_;
};

constexpr std::int32_t kNoLimit = INT32_MAX;

std::optional<TextPos> SearchDown(const TextBuffer& buffer, Matcher& matcher, TextPos from) {
  for (std::int32_t line = std::max(from.line, 0); line < buffer.GetLineCount(); ++line) {
    const std::int32_t column = line == from.line ? from.column : 0;
    if (const auto hit = matcher.Find(buffer.GetLine(line), column, kNoLimit, false)) {
      return TextPos{*hit, line};
    }
  }
  return std::nullopt;
}

std::optional<TextPos> SearchUp(const TextBuffer& buffer, Matcher& matcher, TextPos from) {
  for (std::int32_t line = std::min(from.line, buffer.GetLineCount() - 1); line >= 0; --line) {
    const std::int32_t before = line == from.line ? from.column : kNoLimit;
    if (const auto hit = matcher.Find(buffer.GetLine(line), 0, before, true)) {
      return TextPos{*hit, line};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextPos> Search(const TextBuffer& buffer, std::string_view text, TextPos from,
                              std::uint32_t options, bool wrap) {
  if (text.empty() || buffer.GetLineCount() == 0 || buffer.EndOfText() == TextPos{}) {
    return std::nullopt;
  }
  Matcher matcher(text, options);
  if ((options & kSearchUp) != 0) {
    if (auto hit = SearchUp(buffer, matcher, from)) return hit;
    if (wrap) return SearchUp(buffer, matcher, {kNoLimit, buffer.GetLineCount() - 1});
    return std::nullopt;
  }
  if (auto hit = SearchDown(buffer, matcher, from)) return hit;
  if (wrap) return SearchDown(buffer, matcher, {});
  return std::nullopt;
}

}  // namespace kavolt::editor
