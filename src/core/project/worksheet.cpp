#include "core/project/worksheet.h"

#include <algorithm>

#include "platform/text.h"

namespace kavolt::core {
namespace {

// 1 is A, 27 is AA.
std::string Letters(int number) {
  constexpr int kAlphabet = 26;
  std::string letters;
  for (; number > 0; number = (number - 1) / kAlphabet) {
    letters.insert(letters.begin(), static_cast<char>('A' + (number - 1) % kAlphabet));
  }
  return letters;
}

// The letters of Latin-1, U+00C0 to U+00FF, without their marks; the two signs among them are none.
constexpr std::string_view kLatinLetters[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};
constexpr unsigned char kLatinLead = 0xC3;  // UTF-8 of U+00C0 to U+00FF: this byte, then 0x80 on
constexpr unsigned char kContinuation = 0x80, kContinuationMask = 0xC0;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & kContinuationMask) == kContinuation;
}

}  // namespace

std::string ReadableColumnName(std::string_view name) {
  std::string readable;
  for (std::size_t i = 0; i < name.size();) {
    const char c = name[i++];
    if (platform::IsLetter(c) || platform::IsDigit(c) || c == '_') {
      readable += c;
      continue;
    }
    std::string_view letter;
    if (static_cast<unsigned char>(c) == kLatinLead && i < name.size() && IsContinuation(name[i])) {
      letter = kLatinLetters[static_cast<unsigned char>(name[i]) - kContinuation];
    }
    while (i < name.size() && IsContinuation(name[i])) ++i;  // the rest of the character
    readable += letter.empty() ? "_" : letter;
  }
  return readable;
}

Worksheet::Worksheet(std::string name, DatasetTable& datasets)
    : Window(std::move(name), WindowKind::Worksheet), datasets_(datasets) {}

Worksheet::~Worksheet() {
  for (const Column& column : columns_) datasets_.Delete(*column.data);
}

const Worksheet::Column* Worksheet::ColumnAt(int number) const {
  return number >= 1 && number <= ColumnCount() ? &columns_[number - 1] : nullptr;
}

Worksheet::Column* Worksheet::ColumnAt(int number) {
  return number >= 1 && number <= ColumnCount() ? &columns_[number - 1] : nullptr;
}

Dataset* Worksheet::DataAt(int number) const {
  const Column* column = ColumnAt(number);
  return column != nullptr ? column->data : nullptr;
}

int Worksheet::NumberOf(std::string_view columnName) const {
  const Dataset* dataset = datasets_.Find(DatasetName(columnName));
  return dataset != nullptr ? NumberOf(*dataset) : 0;
}

int Worksheet::NumberOf(const Dataset& dataset) const {
  const auto found = std::ranges::find(columns_, &dataset, &Column::data);
  return found == columns_.end() ? 0 : static_cast<int>(found - columns_.begin()) + 1;
}

Dataset* Worksheet::AddColumn(std::string_view name, int number) {
  const std::string columnName = name.empty() ? FreeColumnName() : std::string(name);
  Dataset* data = datasets_.Create(DatasetName(columnName));
  if (data == nullptr) return nullptr;
  const std::size_t index = ColumnAt(number) != nullptr ? number - 1 : columns_.size();
  const ColumnRole role = columns_.empty() ? ColumnRole::X : ColumnRole::Y;
  columns_.insert(columns_.begin() + index, {columnName, data, role});
  AssignXColumns(index);
  return data;
}

bool Worksheet::GrowTo(int count) {
  const int had = ColumnCount();
  if (count <= had) return true;
  if (static_cast<std::size_t>(count - had) > datasets_.Room()) return false;
  while (ColumnCount() < count) {
    if (AddColumn() != nullptr) continue;
    while (ColumnCount() > had) RemoveColumn(ColumnCount());
    return false;
  }
  return true;
}

bool Worksheet::RemoveColumn(int number) {
  Dataset* data = DataAt(number);
  if (data == nullptr) return false;
  columns_.erase(columns_.begin() + number - 1);
  datasets_.Delete(*data);
  takenLetters_ = 0;
  AssignXColumns();
  return true;
}

bool Worksheet::RenameColumn(int number, std::string_view name) {
  Dataset* data = DataAt(number);
  if (data == nullptr || name.empty() || !datasets_.Rename(*data, DatasetName(name))) return false;
  columns_[number - 1].name = name;
  takenLetters_ = 0;
  return true;
}

bool Worksheet::SetRole(int number, ColumnRole role) {
  if (ColumnAt(number) == nullptr) return false;
  columns_[number - 1].role = role;
  AssignXColumns();
  return true;
}

int Worksheet::RowCount() const {
  int count = 0;
  for (const Column& column : columns_) count = std::max(count, column.data->Rows().end);
  return count;
}

const Dataset* Worksheet::ErrorsOf(const Dataset& dataset, ColumnRole role) const {
  for (int number = NumberOf(dataset) + 1; number <= ColumnCount(); ++number) {
    const Column& column = *ColumnAt(number);
    if (column.role == role) return column.data;
    if (column.role == ColumnRole::X || column.role == ColumnRole::Y) break;
  }
  return nullptr;
}

std::string Worksheet::DatasetName(std::string_view columnName) const {
  return Name() + '_' + std::string(columnName);
}

std::string Worksheet::FreeColumnName() {
  while (datasets_.Find(DatasetName(Letters(takenLetters_ + 1))) != nullptr) ++takenLetters_;
  return Letters(takenLetters_ + 1);
}

// A column's x values are those of the nearest X column on its left, or else of the first one.
void Worksheet::AssignXColumns(std::size_t from) {
  const auto isX = [](const Column& column) { return column.role == ColumnRole::X; };
  const auto first = std::ranges::find_if(columns_, isX);
  const Dataset* firstX = first != columns_.end() ? first->data : nullptr;
  // Known from the columns before `from`, so that adding columns one by one takes linear time.
  const Dataset* x = from > 0 ? columns_[from - 1].lastX : nullptr;
  for (auto column = columns_.begin() + from; column != columns_.end(); ++column) {
    if (isX(*column)) x = column->data;
    column->data->PlaceInSheet(*this, isX(*column) ? nullptr : x != nullptr ? x : firstX);
    column->lastX = x;
  }
}

}  // namespace kavolt::core
