#include "core/values/worksheet_value.h"

#include <limits>

namespace kavolt::core {

bool WorksheetValue::IsElementValid(const nubo::Subscript& at) const {
  return Find(nubo::GetSingleIndex(at)) != nullptr;
}

std::optional<std::string> WorksheetValue::GetTextAt(std::int32_t sheet,
                                                     std::int32_t column) const {
  const Worksheet* worksheet = Find(sheet);
  if (worksheet == nullptr || column < -1 || column >= worksheet->ColumnCount())
    return std::nullopt;
  return column < 0 ? worksheet->Name() : std::string(worksheet->DataAt(column + 1)->Name());
}

bool WorksheetValue::PrepareBlock(std::int32_t sheet, std::int32_t lastRow,
                                  std::int32_t lastColumn) {
  Worksheet* worksheet = Find(sheet);
  if (worksheet == nullptr || lastRow >= Cells::kMaxCount) return false;
  return lastColumn < std::numeric_limits<std::int32_t>::max() && worksheet->GrowTo(lastColumn + 1);
}

Worksheet* WorksheetValue::Find(std::int32_t sheet) const {
  if (sheet < 0 || sheet >= std::ssize(sheets_)) return nullptr;
  return project_.FindWorksheet(sheets_[sheet]);
}

}  // namespace kavolt::core
