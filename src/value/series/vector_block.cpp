#include "value/series/vector_block.h"

#include <algorithm>
#include <numeric>

namespace kavolt::value {

VectorBlock::VectorBlock(CTypedVectorBase& series, std::int32_t block)
    : series_(&series), block_(block) {
  Require(series.HasBlock(block), Error::OutOfRange);
}

std::optional<VectorBlock> VectorBlock::Find(const ObjectRef& ref) {
  auto* series = dynamic_cast<CTypedVectorBase*>(ref.object);
  if (series == nullptr) return std::nullopt;
  return VectorBlock(*series, GetSingleIndex(ref.subscript));
}

std::optional<VectorBlock> VectorBlock::Find(const CCallFrame& frame, int i) {
  if (frame.GetArgType(i) == type::kUnset) return std::nullopt;
  return Find(frame.FindArgObject(i, type::kAny));
}

VectorBlock VectorBlock::Arg(const CCallFrame& frame, int i, Error otherwise) {
  const std::optional<VectorBlock> block = Find(frame.FindArgObject(i, type::kAny));
  Require(block.has_value(), otherwise);
  return *block;
}

void VectorBlock::Assign(const ElementRun& run) const {
  Resize(run.Count());
  Store(0, run);
}

void VectorBlock::Append(const ElementRun& run) const {
  const std::int32_t end = Rows().end;
  SetEnd(std::int64_t{end} + run.Count());
  Store(end, run);
}

void VectorBlock::Resize(std::int64_t size) const {
  Require(IsValidSize(size), Error::Failed);
  Check(series_->SetBlockSize(block_, static_cast<std::int32_t>(size)));
}

void VectorBlock::SetEnd(std::int64_t end) const {
  Require(IsValidSize(end), Error::Failed);
  const RowRange old = Rows();
  const RowRange rows{old.first, static_cast<std::int32_t>(end)};
  if (old.Contains(rows.end)) {
    const ElementRun dropped = Load({rows.end, old.end});
    dropped.Blank();
    Store(rows.end, dropped);
  }
  Check(series_->ResizeAndFill(block_, rows));
}

void VectorBlock::RequireUnmasked(RowRange rows) const {
  if (series_->PlainCells(block_) != nullptr) return;
  for (std::int32_t row = rows.first; row < rows.end; ++row) {
    Require(!series_->IsRowMasked(block_, row), Error::WriteRefused);
  }
}

void VectorBlock::Rotate(RowRange rows, std::int32_t newFirst) const {
  if (newFirst == rows.first || newFirst == rows.end) return;
  const std::int32_t shift = newFirst - rows.first;
  if (series_->PlainCells(block_) != nullptr) {
    const ElementRun run = Load(rows);
    std::rotate(run.Data(), run.At(shift), run.At(run.Count()));
    Store(rows.first, run);
    return;
  }
  std::vector<std::uint32_t> from(rows.Count());
  std::iota(from.begin(), from.end(), 0U);
  std::rotate(from.begin(), from.begin() + shift, from.end());
  series_->Permute(block_, rows.first, from);
}

void VectorBlock::RemoveElements(RowRange rows) const {
  const std::int32_t end = Rows().end;
  RequireUnmasked({rows.first, end});
  if (series_->PlainCells(block_) != nullptr) {
    Store(rows.first, Load({rows.end, end}));
  } else {
    Rotate({rows.first, end}, rows.end);
  }
  SetEnd(end - rows.Count());
}

void VectorBlock::InsertElements(std::int32_t row, std::int32_t count) const {
  const std::int32_t end = Rows().end;
  RequireUnmasked({row, end});
  SetEnd(std::int64_t{end} + count);
  if (series_->PlainCells(block_) != nullptr) {
    Store(row + count, Load({row, end}));
  } else {
    Rotate({row, end + count}, end);
  }
}

void VectorBlock::RemoveGaps() const {
  const RowRange rows = Rows();
  RequireUnmasked(rows);
  const ElementRun run = Numbers();
  const std::span<const double> numbers = run.As<double>();
  std::vector<std::uint32_t> from(numbers.size());
  std::iota(from.begin(), from.end(), 0U);
  const auto gaps =
      std::ranges::stable_partition(from, [&](std::uint32_t i) { return !IsGap(numbers[i]); });
  if (gaps.empty()) return;
  series_->Permute(block_, rows.first, from);
  SetEnd(rows.end - std::ssize(gaps));
}

RowRange VectorBlock::PresentRows() const {
  const RowRange rows = Rows();
  const ElementRun run = Numbers();
  const std::span<const double> numbers = run.As<double>();
  RowRange present = rows;
  while (present.Count() > 0 && IsGap(numbers[present.end - 1 - rows.first])) --present.end;
  while (present.Count() > 0 && IsGap(numbers[present.first - rows.first])) ++present.first;
  return present;
}

std::vector<Complex> ZipParts(const VectorBlock& real, const VectorBlock& imaginary) {
  const ElementRun re = real.Numbers();
  const ElementRun im = imaginary.Numbers();
  std::vector<Complex> numbers(re.Count());
  std::ranges::transform(re.As<double>(), im.As<double>(), numbers.begin(), [](double a, double b) {
    return Complex{a, b};
  });
  return numbers;
}

}  // namespace kavolt::value
