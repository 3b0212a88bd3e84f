// One block of a series, as a method works on it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "value/series/typed_vector_base.h"

namespace kavolt::value {

// One block of any series: what a method works on, and the plain way to read, write and resize an
// argument. Every failure ends the calling method with a Refusal.
class VectorBlock {
 public:
  // OutOfRange unless the series has that block.
  VectorBlock(CTypedVectorBase& series, std::int32_t block);
  // The block that the subscript of the call selects.
  VectorBlock(CTypedVectorBase& series, const CCallFrame& frame)
      : VectorBlock(series, GetSingleIndex(frame.GetSubscript())) {}

  // Nothing unless the reference, or argument i, stands for a series with elements.
  static std::optional<VectorBlock> Find(const ObjectRef& ref);
  static std::optional<VectorBlock> Find(const CCallFrame& frame, int i);
  static VectorBlock Arg(const CCallFrame& frame, int i, Error otherwise = Error::NoBlock);

  CTypedVectorBase& Series() const { return *series_; }
  std::int32_t Index() const { return block_; }
  TypeCode ElementCode() const { return series_->ElementCode(); }
  // Only the rows of a bound series can start past 0.
  RowRange Rows() const { return series_->GetBlockRows(block_); }
  std::int32_t Size() const { return Rows().Count(); }

  // See CTypedVectorBase::Load and Store.
  ElementRun Load() const { return Load(Rows()); }
  ElementRun Load(RowRange rows) const { return series_->Load(block_, rows); }
  void Store(std::int32_t first, const ElementRun& run) const {
    series_->Store(block_, first, run);
  }
  // Each element as a double: a real part or a first component. Only to be read.
  ElementRun Numbers() const { return Load().To(type::kDouble); }

  // A converted copy of the elements.
  template <class T>
  std::vector<T> Read() const {
    const ElementRun run = Load().To(ElementTraits<T>::kCode);
    return {run.As<T>().begin(), run.As<T>().end()};
  }

  // The block becomes these elements, converted, in rows from 0. They must not be the series' own.
  void Assign(const ElementRun& run) const;
  template <class T>
  void Assign(std::span<const T> elements) const {
    Assign(ElementRun::Over(elements));
  }
  template <class T>
  void Assign(const std::vector<T>& elements) const {
    Assign(std::span<const T>(elements));
  }
  void Append(const ElementRun& run) const;

  // Rows 0 to size - 1.
  void Resize(std::int64_t size) const;
  // Keeps the first row. The rows that go are blanked, since a column would remember them.
  void SetEnd(std::int64_t end) const;

  // These keep the order of the other rows, and take the texts of a column along. They are
  // WriteRefused where they would move a masked row.
  void RemoveElements(RowRange rows) const;
  void InsertElements(std::int32_t row, std::int32_t count) const;  // for the caller to fill
  void RemoveGaps() const;
  void Rotate(RowRange rows, std::int32_t newFirst) const;

  // The rows without the missing elements at either end.
  RowRange PresentRows() const;

 private:
  void RequireUnmasked(RowRange rows) const;

  CTypedVectorBase* series_;
  std::int32_t block_;
};

// Complex numbers from their real and imaginary parts, of which there are equally many.
std::vector<Complex> ZipParts(const VectorBlock& real, const VectorBlock& imaginary);

}  // namespace kavolt::value
