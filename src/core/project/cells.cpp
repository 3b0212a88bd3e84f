#include "core/project/cells.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "platform/integers.h"

namespace kavolt::core {
namespace {

using abi::CellKind;
using abi::HeaderCell;
using platform::SaturateTo;

constexpr int kFirstCapacity = 16;

int SizeOf(CellKind kind) {
  switch (kind) {
    case CellKind::Char:
    case CellKind::Byte:
      return 1;
    case CellKind::Short:
    case CellKind::UShort:
      return 2;
    case CellKind::Int:
    case CellKind::UInt:
    case CellKind::Float:
      return 4;
    case CellKind::Double:
      return sizeof(double);
    case CellKind::Complex:
      return 2 * sizeof(double);
    case CellKind::Text:
    case CellKind::Mixed:
      return HeaderCell::kSize;
  }
  throw std::invalid_argument("unknown kind of cell");
}

std::unique_ptr<std::byte[]> Allocate(int count, int cellSize) {
  return std::make_unique_for_overwrite<std::byte[]>(std::size_t(count) * cellSize);
}

}  // namespace

Cells::Cells(Kind kind)
    : kind_(kind),
      cellSize_(SizeOf(kind)),
      capacity_(kFirstCapacity),
      block_(Allocate(capacity_, cellSize_)) {}

void Cells::Resize(int count) {
  if (count < 0 || count > kMaxCount) throw std::length_error("too many rows");
  if (count > capacity_) {
    const int capacity = std::max(count, 2 * capacity_);
    auto block = Allocate(capacity, cellSize_);
    std::copy(At(0), At(count_), block.get());
    ReplaceBlock(std::move(block), capacity);
  }
  Blank({std::exchange(count_, count), count});
  if (std::ssize(texts_) > count) texts_.resize(count);
}

void Cells::Blank(abi::RowRange rows) {
  if (kind_ == Kind::Double) {
    // Doubles lie side by side, as the cells that the core lends show them, and are filled as one
    // run.
    if (rows.first < rows.end) {
      std::fill_n(reinterpret_cast<double*>(At(rows.first)), rows.end - rows.first, kMissingValue);
    }
    return;
  }
  for (int row = rows.first; row < rows.end; ++row) SetNumber(row, kMissingValue);
}

void Cells::Swap(int a, int b) {
  if (a == b) return;
  if (Text(a) != nullptr || Text(b) != nullptr) {
    texts_.resize(std::max<std::size_t>(texts_.size(), std::max(a, b) + 1));
    texts_[a].swap(texts_[b]);
  }
  std::swap_ranges(At(a), At(a + 1), At(b));
}

void Cells::ConvertTo(Kind kind) {
  if (kind == kind_) return;
  Cells converted(kind);
  converted.Resize(count_);
  for (int row = 0; row < count_; ++row) {
    const std::string* text = Text(row);
    const auto number = text == nullptr      ? Number(row)
                        : kind == Kind::Text ? std::nullopt
                                             : coreutil::ParseNumber(*text);
    if (number) {
      converted.SetNumber(row, *number);
    } else if (converted.TakesText()) {
      converted.SetText(row, *text);
    }
  }
  ReplaceBlock(std::move(converted.block_), converted.capacity_);
  kind_ = kind;
  cellSize_ = converted.cellSize_;
  texts_ = std::move(converted.texts_);
}

double Cells::Convert(int row) const {
  switch (kind_) {
    case Kind::Char:
      return Load<std::int8_t>(row);
    case Kind::Byte:
      return Load<std::uint8_t>(row);
    case Kind::Short:
      return Load<std::int16_t>(row);
    case Kind::UShort:
      return Load<std::uint16_t>(row);
    case Kind::Int:
      return Load<std::int32_t>(row);
    case Kind::UInt:
      return Load<std::uint32_t>(row);
    case Kind::Float:
      return Load<float>(row);
    case Kind::Text:
    case Kind::Mixed:
      return Text(row) != nullptr ? kMissingValue : Load<double>(row, HeaderCell::kValueOffset);
    default:
      return Load<double>(row);
  }
}

void Cells::StoreConverted(int row, double value) {
  switch (kind_) {
    case Kind::Double:
      return Store(row, value);
    case Kind::Char:
      return Store(row, SaturateTo<std::int8_t>(value));
    case Kind::Byte:
      return Store(row, SaturateTo<std::uint8_t>(value));
    case Kind::Short:
      return Store(row, SaturateTo<std::int16_t>(value));
    case Kind::UShort:
      return Store(row, SaturateTo<std::uint16_t>(value));
    case Kind::Int:
      return Store(row, SaturateTo<std::int32_t>(value));
    case Kind::UInt:
      return Store(row, SaturateTo<std::uint32_t>(value));
    case Kind::Float:
      return Store(row, IsMissing(value) ? 0.0f : static_cast<float>(value));
    case Kind::Complex:
      Store(row, value);
      return Store(row, IsMissing(value) ? value : 0.0, sizeof(double));
    case Kind::Text:
      if (!IsMissing(value)) return SetText(row, coreutil::FormatNumber(value));
      [[fallthrough]];
    case Kind::Mixed:
      Store(row, std::uint16_t{HeaderCell::kNumber});
      return Store(row, value, HeaderCell::kValueOffset);
  }
}

void Cells::SetNumbers(int first, std::span<const double> values) {
  if (kind_ == Kind::Double) {
    std::memcpy(At(first), values.data(), values.size_bytes());
    return;
  }
  for (const double value : values) SetNumber(first++, value);
}

const std::string* Cells::Text(int row) const {
  const bool isText = TakesText() && row < std::ssize(texts_) &&
                      (Load<std::uint8_t>(row) & HeaderCell::kContentMask) == HeaderCell::kText;
  return isText ? &texts_[row] : nullptr;
}

void Cells::SetText(int row, std::string_view text) {
  if (row >= std::ssize(texts_)) texts_.resize(row + 1);
  texts_[row] = text;
  Store(row, std::uint16_t{HeaderCell::kText});
  Store(row, kMissingValue, HeaderCell::kValueOffset);
}

std::byte* Cells::Lend() {
  lent_ = true;
  return Data();
}

void Cells::ReplaceBlock(std::unique_ptr<std::byte[]> block, int capacity) {
  if (std::exchange(lent_, false)) outgrown_.push_back(std::move(block_));
  block_ = std::move(block);
  capacity_ = capacity;
}

}  // namespace kavolt::core
