#include "objects/file/record_template.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "objects/file/errors.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

// A type word is known by its first letters alone, so LONGDOUBLE is a LONG.
struct TypeWord {
  std::string_view start;
  std::optional<NumberFormat> format;
};

constexpr TypeWord kTypeWords[] = {
    {"BY", NumberFormat{NumberKind::Integer, 1}},
    {"SH", NumberFormat{NumberKind::Integer, 2}},
    {"T", NumberFormat{NumberKind::Integer, 3}},
    {"LO", NumberFormat{NumberKind::Integer, 4}},
    {"F", NumberFormat{NumberKind::Float, 4}},
    {"D", NumberFormat{NumberKind::Float, 8}},
    {"LD", NumberFormat{NumberKind::Float, 10}},
    {"BC", NumberFormat{NumberKind::PackedDecimal, 10}},
    {"SK", std::nullopt},
};

Failure BadItem(std::string_view item) {
  return {kBadTemplate, fmt::format("\"{}\" is not an item of a record template", item)};
}

std::optional<NumberFormat> ParseTypeWord(std::string_view word, std::string_view item) {
  const bool isSigned = word.starts_with('-');
  word.remove_prefix(isSigned);
  for (auto [start, format] : kTypeWords) {
    if (!word.starts_with(start)) continue;
    if (format) format->isSigned = isSigned;
    return format;
  }
  throw BadItem(item);
}

std::int32_t ParseCount(std::string_view digits, std::string_view item) {
  if (!platform::IsDigit(digits.front())) throw BadItem(item);
  std::int32_t count = 0;  // stays 0 if the number is too large
  const char* last = digits.data() + digits.size();
  const char* end = std::from_chars(digits.data(), last, count).ptr;
  if (count == 0) {
    throw Failure(kBadTemplateCount, fmt::format("the count of \"{}\" is out of range", item));
  }
  if (end != last) throw BadItem(item);
  return count;
}

TemplateItem ParseTemplateItem(std::string_view text) {
  if (text.empty()) throw BadItem(text);
  const std::string_view word =
      text.substr(0, text.find_first_not_of("-ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  TemplateItem item;
  if (!word.empty()) item.format = ParseTypeWord(word, text);
  if (word.size() < text.size()) item.count = ParseCount(text.substr(word.size()), text);
  return item;
}

}  // namespace

RecordTemplate RecordTemplate::Parse(std::string_view text) {
  RecordTemplate layout;
  for (std::string_view item : platform::Split(text, '|')) layout.Append(ParseTemplateItem(item));
  return layout;
}

RecordTemplate::RecordTemplate(NumberFormat format, std::int32_t gap) {
  if (gap < 0) throw Failure(kOutOfRange, "SKIP must not be negative");
  if (format.width < 1 || format.width > NumberFormat::kMaxWidth) RequireSupported(format);
  Append({format});
  if (gap > 0) Append({.count = gap});
}

void RecordTemplate::Append(const TemplateItem& item) {
  const std::int64_t bytes = std::int64_t{item.count} * (item.format ? item.format->width : 1);
  if (size_ + bytes > std::numeric_limits<std::int32_t>::max()) {
    throw Failure(kBadTemplateCount, "a record must be smaller than 2 GiB");
  }
  items_.push_back(item);
  size_ += static_cast<std::int32_t>(bytes);
  if (item.format) columns_ += item.count;
}

}  // namespace kavolt::file
