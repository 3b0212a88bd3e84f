#include "value/series/typed_vector_base.h"

#include <algorithm>
#include <cstring>

namespace kavolt::value {

ElementRun CTypedVectorBase::Load(std::int32_t block, RowRange rows) const {
  if (std::byte* cells = PlainCells(block)) {
    return ElementRun(element_, cells, rows.end).Part(rows.first, rows.Count());
  }
  ElementRun copy(element_, rows.Count());
  if (copy.Count() > 0) ReadRows(block, rows.first, copy);
  return copy;
}

void CTypedVectorBase::Store(std::int32_t block, std::int32_t first, const ElementRun& run,
                             Texts texts) {
  if (run.Count() == 0) return;
  const RowRange rows{first, first + run.Count()};
  if (!IsSameElementType(run.Code(), element_)) {
    const ElementRun converted = Load(block, rows).Owned();
    ConvertElements(run.Code(), run.Data(), element_, converted.Data(), run.Count());
    Store(block, first, converted, texts);
    return;
  }
  if (std::byte* cells = PlainCells(block)) {
    std::byte* place = cells + run.Width() * first;
    if (place != run.Data()) std::memmove(place, run.Data(), run.Bytes());
  } else {
    WriteRows(block, first, run, texts);
  }
  NotifyChanged(block);
}

void CTypedVectorBase::Permute(std::int32_t block, std::int32_t first,
                               std::span<const std::uint32_t> from) {
  const auto count = static_cast<std::int32_t>(from.size());
  const ElementRun old = Load(block, {first, first + count});
  const ElementRun permuted(element_, count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::memcpy(permuted.At(i), old.At(static_cast<std::int32_t>(from[i])), old.Width());
  }
  Store(block, first, permuted);
}

void CTypedVectorBase::ResizeBlock(std::int32_t block, RowRange rows) {
  const RowRange old = GetBlockRows(block);
  Check(ResizeAndFill(block, rows));
  if (old.Count() > 0 && rows.Contains(old.end - 1))
    FillFromElement(block, old.end - 1, {old.end, rows.end});
}

void CTypedVectorBase::FillFromElement(std::int32_t block, std::int32_t source, RowRange rows) {
  OperateRows(block, rows, OpCode::Assign, Load(block, {source, source + 1}).Owned());
}

Error CTypedVectorBase::IsUnassigned(bool& out) const {
  out = !assigned_;
  return Error::None;
}

bool CTypedVectorBase::GetItemText(std::string& text, std::int32_t /*index*/) const {
  return CVectorBase::FormatText(text);
}

}  // namespace kavolt::value
