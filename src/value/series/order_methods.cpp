// Sorting, reordering and rotating. The entries of an index series count from the block's first
// row.

#include <algorithm>
#include <numeric>

#include "value/series/element_order.h"
#include "value/series/series_methods.h"
#include "value/series/vector_block.h"

namespace kavolt::value::series {
namespace {

struct SortOrder {
  Direction direction;
  bool missingFirst;
};

VectorBlock FilledBlock(CSeries& self, const CCallFrame& frame) {
  const std::int32_t block = GetSingleIndex(frame.GetSubscript());
  Require(self.GetBlockRows(block).Count() > 0, Error::NoBlock);
  return {self, block};
}

bool IsWrongIndexSeries(const CCallFrame& frame, int i) {
  return frame.IsArgOfType(i, type::kAnySeries) &&
         ElementTypeOf(frame.GetArgType(i)) != type::kUInt;
}

// Moves the missing items to their end, and answers the others.
template <class T, class IsMissingItem>
std::span<T> SetMissingApart(std::span<T> items, bool missingFirst, IsMissingItem isMissing) {
  const auto back =
      std::ranges::stable_partition(items, [&](T item) { return isMissing(item) == missingFirst; });
  return missingFirst ? items.last(back.size()) : items.first(items.size() - back.size());
}

void SortInPlace(const VectorBlock& block, SortOrder order) {
  const ElementRun run = block.Load();
  VisitElementType(run.Code(), [&]<class T>(T) {
    if constexpr (std::floating_point<T>) {
      SortElements(ElementRun::Over<T>(SetMissingApart(run.As<T>(), order.missingFirst, IsGap)),
                   order.direction);
    } else {
      SortElements(run, order.direction);
    }
  });
  block.Store(block.Rows().first, run);
}

// For each position, the one whose element belongs there. Masked rows stay where they are.
std::vector<std::uint32_t> SortingPermutation(const VectorBlock& block, SortOrder order) {
  const RowRange rows = block.Rows();
  std::vector<std::uint32_t> places;
  for (std::int32_t row = rows.first; row < rows.end; ++row) {
    if (!block.Series().IsRowMasked(block.Index(), row)) places.push_back(row - rows.first);
  }
  std::vector<std::uint32_t> sorted = places;
  const ElementRun numbers = block.Numbers();
  const auto isMissing = [&](std::uint32_t i) { return IsGap(numbers.As<double>()[i]); };
  SortPositions(SetMissingApart(std::span(sorted), order.missingFirst, isMissing), block.Load(),
                order.direction);

  std::vector<std::uint32_t> from(rows.Count());
  std::iota(from.begin(), from.end(), 0U);
  for (std::size_t i = 0; i < places.size(); ++i) from[places[i]] = sorted[i];
  return from;
}

}  // namespace

Error Sort(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const SortOrder order{frame.GetArgInt(0) == 1 ? Direction::Ascending : Direction::Descending,
                        frame.GetArgInt(1) != 0};
  if (IsWrongIndexSeries(frame, 2)) return frame.SetReturnInt(0);
  const std::optional<VectorBlock> index = VectorBlock::Find(frame, 2);
  const VectorBlock block = FilledBlock(self, frame);
  if (block.Size() == 1) return Error::None;

  if (!index && IsNumberTypeCode(self.ElementCode()) && self.PlainCells(block.Index()) != nullptr) {
    SortInPlace(block, order);
    return Error::None;
  }
  const std::vector<std::uint32_t> from = SortingPermutation(block, order);
  if (index) Require(index->Series().IsBlockUsable(index->Index()), Error::BadPosition);
  self.Permute(block.Index(), block.Rows().first, from);
  if (index) index->Assign(from);
  return Error::None;
}

Error Reorder(CSeries& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  if (IsWrongIndexSeries(frame, 0)) return frame.SetReturnInt(0);
  const std::optional<VectorBlock> index = VectorBlock::Find(frame, 0);
  const VectorBlock block = FilledBlock(self, frame);
  if (block.Size() == 1) return Error::None;
  if (!index || index->Size() != block.Size()) return frame.SetReturnInt(0);

  const std::vector<std::uint32_t> from = index->Read<std::uint32_t>();
  std::vector<bool> named(from.size());
  for (std::uint32_t position : from) {
    if (position >= named.size() || named[position]) return frame.SetReturnInt(0);
    named[position] = true;
  }
  self.Permute(block.Index(), block.Rows().first, from);
  return frame.SetReturnInt(1);
}

// A positive shift moves the elements towards the front.
Error CircularShift(CSeries& self, CCallFrame& frame) {
  const VectorBlock block(self, self.WholeBlock(frame.GetSubscript(), Error::NeedsElement));
  Require(frame.GetArgCount() > 0, Error::Failed);
  const std::int32_t shift = frame.GetArgInt(0);
  if (const std::int32_t size = block.Size(); size > 1) {
    block.Rotate(block.Rows(), block.Rows().first + (shift % size + size) % size);
  }
  return frame.SetReturnInt(1);
}

}  // namespace kavolt::value::series
