// The layout of one record of a binary file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "objects/file/type_converter.h"

namespace kavolt::file {

// `count` numbers in a row or, without a format, that many bytes that are passed over.
struct TemplateItem {
  std::optional<NumberFormat> format;
  std::int32_t count = 1;
};

class RecordTemplate {
 public:
  // From a text such as "-LONG2|8|DOUBLE": two signed longs, eight skipped bytes and a double.
  // Anything else is a Failure.
  static RecordTemplate Parse(std::string_view text);

  // One element of an array: a number and the gap behind it.
  RecordTemplate(NumberFormat format, std::int32_t gap);

  const std::vector<TemplateItem>& Items() const { return items_; }
  std::int32_t RecordSize() const { return size_; }
  std::int32_t ColumnCount() const { return columns_; }

  // The last record of a run goes without these bytes.
  std::int32_t TrailingSkip() const { return items_.back().format ? 0 : items_.back().count; }

 private:
  RecordTemplate() = default;
  void Append(const TemplateItem& item);

  std::vector<TemplateItem> items_;
  std::int32_t size_ = 0;
  std::int32_t columns_ = 0;
};

}  // namespace kavolt::file
