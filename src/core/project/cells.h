// The cells of a dataset, in the layout that is lent to components.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/dataset_records.h"

namespace kavolt::core {

// An array of cells of one kind, in the layout that is lent to components. A blank cell is missing
// where the kind can be, and 0 elsewhere. Rows must lie below Count().
class Cells {
 public:
  using Kind = abi::CellKind;

  static constexpr int kMaxCount = 100'000'000;

  explicit Cells(Kind kind);

  Kind GetKind() const { return kind_; }
  int CellSize() const { return cellSize_; }
  int Count() const { return count_; }
  bool TakesText() const { return kind_ == Kind::Mixed || kind_ == Kind::Text; }

  // New cells are blank. Growing by one takes amortised constant time.
  void Resize(int count);
  void Blank(abi::RowRange rows);
  void Swap(int a, int b);
  void ConvertTo(Kind kind);

  // A text reads as the missing value, a complex number as its real part.
  double Number(int row) const { return kind_ == Kind::Double ? Load<double>(row) : Convert(row); }
  void SetNumber(int row, double value) {
    if (kind_ == Kind::Double) return Store(row, value);
    StoreConverted(row, value);
  }
  void SetNumbers(int first, std::span<const double> values);  // rows first, first + 1, ...

  // Null unless the cell holds a text.
  const std::string* Text(int row) const;
  void SetText(int row, std::string_view text);  // Requires TakesText().

  std::byte* Data() { return block_.get(); }
  const std::byte* Data() const { return block_.get(); }

  // As Data(), but the block is then kept until this object ends, even once it is outgrown. A
  // borrower in the middle of an operation so never touches freed memory.
  std::byte* Lend();

 private:
  std::byte* At(int row) const { return block_.get() + std::size_t(row) * cellSize_; }

  template <class T>
  T Load(int row, int offset = 0) const {
    T value;
    std::memcpy(&value, At(row) + offset, sizeof value);
    return value;
  }

  template <class T>
  void Store(int row, T value, int offset = 0) {
    std::memcpy(At(row) + offset, &value, sizeof value);
  }

  double Convert(int row) const;
  void StoreConverted(int row, double value);
  void ReplaceBlock(std::unique_ptr<std::byte[]> block, int capacity);

  Kind kind_;
  int cellSize_;
  int count_ = 0;
  int capacity_ = 0;
  bool lent_ = false;
  std::unique_ptr<std::byte[]> block_;
  std::vector<std::unique_ptr<std::byte[]>> outgrown_;
  std::vector<std::string> texts_;  // by row; valid where the cell's header says so
};

}  // namespace kavolt::core
