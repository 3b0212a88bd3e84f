#include "value/series/bound_vector.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "coreutil/permutation.h"

namespace kavolt::value {
namespace {

using abi::HeaderCell;
using Locator = DatasetLocator;

bool HoldsText(const std::byte* cell) {
  return (std::to_integer<std::uint8_t>(*cell) & HeaderCell::kContentMask) == HeaderCell::kText;
}

std::byte* CellAt(CDatasetSlot& slot, std::int32_t row) {
  return slot.Data() + std::ptrdiff_t{row} * slot.Cells().cellSize;
}

}  // namespace

CDatasetSlot* FindSlot(const ObjectRef& ref) {
  const auto* series = dynamic_cast<const CBoundVector*>(ref.object);
  const std::int32_t block = GetSingleIndex(ref.subscript);
  return series != nullptr && series->HasBlock(block) ? &series->Slot(block) : nullptr;
}

std::string ColumnNameArgument(const CCallFrame& frame, int i) {
  const auto name =
      frame.GetArgObject(0, type::kWorksheet).object->GetTextAt(0, frame.GetArgInt(i));
  Require(name.has_value(), Error::NoName);
  return *name;
}

std::string CarriedNameArgument(const CCallFrame& frame) {
  const ObjectRef ref = frame.GetArgObject(0);
  const auto name = ref.object->GetTextNumber(ref.subscript[0]);
  Require(name.has_value(), Error::NoName);
  return *name;
}

CBoundVector::CBoundVector(TypeCode typeWord, SeriesShape shape)
    : CSeries(typeWord, shape), slots_(std::max(shape.blocks, 1)) {}

Error CBoundVector::InitFromFrame(CCallFrame& frame) {
  if (frame.GetArgCount() != 1 || !frame.IsArgOfType(0, type::kBoundSeries))
    return AttachFromArguments(frame);
  if (ElementCode() != type::kDouble) return Error::InitFailed;
  CDatasetSlot* other = FindSlot(frame.FindArgObject(0, GetTypeCode()));
  if (other == nullptr) return Error::InitFailed;
  Slot(0) = std::exchange(*other, {});
  return Error::None;
}

Error CBoundVector::AttachFromArguments(CCallFrame& frame) {
  const int count = frame.GetArgCount();
  const TypeCode first = frame.GetArgType(0);
  std::optional<std::string> name;
  if (count == 2 && first == type::kWorksheet) {
    name = ColumnNameArgument(frame, 1);
  } else if (count == 1 && first == type::kRange) {
    name = CarriedNameArgument(frame);
  } else if (count == 1 && first == type::kUInt) {
    name = Host().AskText(abi::Request::GetNameOfHandle, frame.GetArgHandle(0));
  } else {
    return AttachByName(frame);
  }
  return OfferReturnInt(frame, name && AttachByHostName(*name, frame.GetSubscript()[0]));
}

abi::CellKind CBoundVector::CellKind() const {
  if (ElementCode() == type::kBool) return abi::CellKind::Char;
  return static_cast<abi::CellKind>(GetHostTypeIndex(ElementCode()));
}

bool CBoundVector::AttachByHostName(std::string_view name, std::int32_t block) {
  if (!HasBlock(block)) return false;
  DetachBlock(block);
  return Slot(block).Attach(
      std::make_unique<CNamedDataset>(Locator{Locator::Kind::Existing, std::string(name)}),
      CellKind());
}

bool CBoundVector::AttachByNameOrColumn(std::string_view name, std::int32_t column,
                                        std::int32_t block) {
  if (!HasBlock(block) || IsBlockUsable(block)) return false;
  return Slot(block).Attach(std::make_unique<CNamedDataset>(Locator::ByNameOrColumn(name, column)),
                            CellKind());
}

bool CBoundVector::DetachBlock(std::int32_t block) {
  if (HasBlock(block)) Slot(block).Reset();
  return true;
}

std::int32_t CBoundVector::AttachTemporary(std::int32_t block, std::int32_t rows, bool keep) {
  if (!HasBlock(block)) return 0;
  DetachBlock(block);
  return Slot(block).Attach(std::make_unique<CTempDataset>(RowRange{0, rows}, !keep, CellKind()),
                            CellKind());
}

Error CBoundVector::EnsureBlock(std::int32_t block, std::int32_t rows) {
  if (!IsBlockUsable(block) && ElementCode() == type::kDouble) AttachTemporary(block, rows, false);
  return IsBlockUsable(block) ? Error::None : Error::Failed;
}

Error CBoundVector::SetBlockCount(std::int32_t count) {
  if (count < 0 || count > kMaxBlocks) return Error::Failed;
  return Guarded([&] {
    slots_.resize(count);
    return Error::None;
  });
}

Error CBoundVector::ResizeAndFill(std::int32_t block, RowRange rows) {
  if (!HasBlock(block)) return Error::Failed;
  if (!IsBlockUsable(block)) return Error::BadPosition;
  return IsValidSize(rows.end) && Slot(block).SetRange(rows) ? Error::None : Error::Failed;
}

Error CBoundVector::ClearData() {
  for (CDatasetSlot& slot : slots_) slot.Reset();
  ForgetAssignment();
  return Error::None;
}

std::byte* CBoundVector::PlainCells(std::int32_t block) const {
  CDatasetSlot& slot = Slot(block);
  return slot.HasCellHeaders() || slot.Cells().mask != nullptr ? nullptr : slot.Data();
}

ElementRun CBoundVector::LendCells(std::int32_t block) {
  CDatasetSlot& slot = Slot(block);
  Require(!slot.HasCellHeaders(), Error::Failed);
  return {ElementCode(), slot.Data(), slot.Cells().count};
}

bool CBoundVector::IsRowMasked(std::int32_t block, std::int32_t row) const {
  const abi::Storage& cells = Slot(block).Cells();
  return cells.mask != nullptr && row < cells.count && cells.mask[row] != 0;
}

void CBoundVector::ReadRows(std::int32_t block, std::int32_t first, const ElementRun& out) const {
  CDatasetSlot& slot = Slot(block);
  const bool headers = slot.HasCellHeaders();
  out.Blank();
  for (std::int32_t i = 0; i < out.Count(); ++i) {
    const std::byte* cell = CellAt(slot, first + i);
    if (IsRowMasked(block, first + i) || (headers && HoldsText(cell))) continue;
    std::memcpy(out.At(i), cell + (headers ? HeaderCell::kValueOffset : 0), out.Width());
  }
}

// Only the core can rewrite a cell with a header, since it keeps the texts.
void CBoundVector::WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                             Texts texts) {
  CDatasetSlot& slot = Slot(block);
  const bool headers = slot.HasCellHeaders();
  for (std::int32_t i = 0; i < run.Count(); ++i) {
    if (IsRowMasked(block, first + i)) continue;
    std::byte* cell = CellAt(slot, first + i);
    if (!headers) {
      std::memcpy(cell, run.At(i), run.Width());
    } else if (const double value = run.As<double>()[i];
               texts == Texts::Replace || !HoldsText(cell) || !IsMissing(value)) {
      Require(slot.Dataset()->SetValue(first + i, value), Error::WriteRefused);
    }
  }
}

// Where the elements are not all there is to the cells, the core has to swap them.
void CBoundVector::Permute(std::int32_t block, std::int32_t first,
                           std::span<const std::uint32_t> from) {
  if (PlainCells(block) != nullptr) return CSeries::Permute(block, first, from);
  for (std::int32_t i = 0; i < std::ssize(from); ++i) {
    Require(std::cmp_equal(from[i], i) || !IsRowMasked(block, first + i), Error::WriteRefused);
  }
  coreutil::PermuteBySwaps({from.begin(), from.end()}, [&](std::int32_t a, std::int32_t b) {
    Require(DatasetOf(block)->SwapRows(first + a, first + b), Error::WriteRefused);
  });
  NotifyChanged(block);
}

void CBoundVector::NotifyChanged(std::int32_t block) {
  if (!GetDataMode()) block = 0;
  if (HasBlock(block)) Slot(block).MarkModified();
}

Error CBoundVector::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                  OperatorOptions& options) {
  const std::int32_t block = GetDataMode() ? at[0] : 0;
  if (op.Code() == OpCode::Assign && HasBlock(block) && !Slot(block).Commit())
    return Error::WriteRefused;
  return CSeries::ApplyOperator(at, op, operand, options);
}

Error CBoundVector::GetTexts(TextList& texts, std::int32_t block, RowRange rows) const {
  if (!HasBlock(block)) return Error::OutOfRange;
  if (rows.end <= rows.first || Intersect(rows, GetBlockRows(block)) != rows) return Error::Failed;
  return Guarded([&] {
    TextList read;
    for (std::int32_t row = rows.first; row < rows.end; ++row) {
      std::optional<std::string> text = DatasetOf(block)->GetText(row);
      Require(text.has_value(), Error::Failed);
      read.push_back(*std::move(text));
    }
    texts = std::move(read);
    return Error::None;
  });
}

Error CBoundVector::SetTexts(const TextList& texts, std::int32_t block, std::int32_t first) {
  if (!HasBlock(block)) return Error::OutOfRange;
  const std::int64_t end = first + std::ssize(texts);
  if (first < 0 || !IsValidSize(end)) return Error::Failed;
  if (const Error error = SetBlockSize(block, static_cast<std::int32_t>(end)); Failed(error))
    return error;
  bool allWritten = !texts.empty();
  for (const std::string& text : texts) {
    CDataset* dataset = DatasetOf(block);
    if (dataset == nullptr || !dataset->SetText(first++, text.c_str())) allWritten = false;
  }
  return allWritten ? Error::None : Error::Failed;
}

bool CBoundVector::FormatText(std::string& text) const {
  if (!IsBlockUsable(0)) return false;
  const RowRange rows = GetBlockRows(0);
  text = fmt::format("{} of {} [{}..{}]", Slot(0).GetLabel().value_or(""), rows.end, rows.first,
                     rows.end - 1);
  return true;
}

Error CBoundVector::GetName(CCallFrame& frame) {
  const std::int32_t block = GetSingleIndex(frame.GetSubscript());
  const auto label = HasBlock(block) ? Slot(block).GetLabel() : std::nullopt;
  if (!label) return Error::Refused;
  if (frame.GetArgCount() != 1) return frame.SetReturnString(*label);
  return frame.SetReturnInt(frame.GetArg(0).SetText(*label));
}

void* CBoundVector::GetTypedPtr(TypeCode code, const Subscript* at) {
  if (!IsOfType(code)) return nullptr;
  if (at == nullptr) return &slots_;
  return HasBlock((*at)[0]) ? &Slot((*at)[0]) : nullptr;
}

Error CBoundVector::ResolveNamePath(NamePath& path, PathStep step, bool /*create*/) {
  if (step != PathStep::RowRange) return Error::Failed;
  path.first = GetBlockLBound(0);
  path.end = GetBlockRows(0).end;
  return Error::None;
}

}  // namespace kavolt::value
