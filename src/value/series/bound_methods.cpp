// The script methods that only bound series have, or have in their own way.

#include <algorithm>

#include "value/script_names.h"
#include "value/series/bound_vector.h"
#include "value/series/series_tables.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

std::int32_t SelectedBlock(const CCallFrame& frame) { return GetSingleIndex(frame.GetSubscript()); }

// The block may still lie past the last one.
std::int32_t SingleBlock(const CCallFrame& frame) {
  Require(SelectedBlock(frame) >= 0, Error::Refused);
  return SelectedBlock(frame);
}

CDataset& BoundDataset(CBoundVector& self, const CCallFrame& frame) {
  CDataset* dataset = self.DatasetOf(VectorBlock(self, frame).Index());
  Require(dataset != nullptr, Error::NotAllocated);
  return *dataset;
}

Error IsAttached(CBoundVector& self, CCallFrame& frame) {
  return frame.SetReturnInt(self.IsBlockUsable(VectorBlock(self, frame).Index()));
}

template <bool kAttached>
Error CheckBinding(CBoundVector& self, CCallFrame& frame) {
  frame.ExpectArgs(1, Error::Failed);
  const std::int32_t block = SelectedBlock(frame);
  return self.HasBlock(block) && self.IsBlockUsable(block) == kAttached ? Error::None
                                                                        : Error::Failed;
}

// (rows, keep)
Error AttachTemporary(CBoundVector& self, CCallFrame& frame) {
  const std::int32_t block = SingleBlock(frame);
  const std::int32_t rows = frame.GetArgSize(0);
  return frame.SetReturnInt(self.AttachTemporary(block, rows, frame.GetArgInt(1) != 0));
}

// Deletes a temporary dataset, even one that was to be kept.
Error Release(CBoundVector& self, CCallFrame& frame) {
  const std::int32_t block = SingleBlock(frame);
  if (CDataset* dataset = self.DatasetOf(block)) dataset->ReleaseTemp();
  self.DetachBlock(block);
  return Error::None;
}

Error GetSize(CBoundVector& self, CCallFrame& frame) {
  BoundDataset(self, frame);
  return frame.SetReturnInt(VectorBlock(self, frame).Rows().end);
}

template <std::int32_t (CVectorBase::*kBound)(std::int32_t) const>
Error GetBound(CBoundVector& self, CCallFrame& frame) {
  Require(self.IsBlockUsable(SelectedBlock(frame)), Error::Failed);
  return frame.SetReturnInt((self.*kBound)(SelectedBlock(frame)));
}

template <bool kUpper>
Error SetBound(CBoundVector& self, CCallFrame& frame) {
  const std::int32_t block = SelectedBlock(frame);
  if (!self.IsBlockUsable(block)) return frame.SetReturnInt(0);
  const std::int32_t row = frame.GetArgInt(0);
  if (row >= kMaxElements) return frame.SetReturnInt(0);
  const RowRange old = self.GetBlockRows(block);
  const RowRange rows = kUpper ? RowRange{old.first, row + 1} : RowRange{row, old.end};
  return frame.SetReturnInt(rows == old || !Failed(self.ResizeAndFill(block, rows)));
}

// (first, last), both filled
Error GetDataRange(CBoundVector& self, CCallFrame& frame) {
  const CDataset& dataset = BoundDataset(self, frame);
  frame.SetArgInt(0, dataset.GetRequestedRange().first);
  frame.SetArgInt(1, dataset.GetRequestedRange().end - 1);
  return frame.SetReturnInt(dataset.HasRequestedData());
}

// (fetch[, format]) takes the range from the core, or gives it the rows written.
Error UpdateRange(CBoundVector& self, CCallFrame& frame) {
  const std::int32_t block = SingleBlock(frame);
  const bool fetch = frame.GetArgInt(0) != 0;
  const std::int32_t format = frame.GetArgCount() > 1 ? frame.GetArgInt(1) : -1;
  if (self.HasBlock(block))
    self.Slot(block).FlushRange(fetch, format >= 0 ? std::optional(format) : std::nullopt);
  return Error::None;
}

// (remove)
template <TrimSide kSide>
Error Trim(CBoundVector& self, CCallFrame& frame) {
  using Options = abi::TrimOptions;
  const std::int32_t block = self.WholeBlock(frame.GetSubscript(), Error::NeedsElement);
  const bool remove = frame.GetArgInt(0) != 0;
  std::int32_t options = !remove                      ? 0
                         : kSide == TrimSide::Leading ? Options::kMoveUp
                                                      : Options::kDrop;
  if (self.IsOfType(type::kPairSeries))
    options |= Options::kWholePoints | (remove ? Options::kTogetherWithX : 0);
  return frame.SetReturnInt(self.Slot(block).ApplyRange(kSide, options));
}

// (row, text). The second form takes the text form of any value.
template <std::string (CCallFrame::*kText)(int) const>
Error SetElementText(CBoundVector& self, CCallFrame& frame) {
  const std::int32_t block = SelectedBlock(frame);
  const std::int32_t row = frame.TryArgInt(0).value_or(-1);
  if (frame.GetArgCount() < 2 || row < 0 || row >= self.GetBlockRows(block).end)
    return frame.SetReturnInt(0);
  const std::string text = (frame.*kText)(1);
  return frame.SetReturnInt(self.DatasetOf(block)->SetText(row, text.c_str()));
}

// (texts, first, last)
Error GetTexts(CBoundVector& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const std::int32_t block = self.WholeBlock(frame.GetSubscript(), Error::NeedsElement);
  const ObjectRef list = frame.GetArgObject(0, type::kStringArray);
  const std::int32_t first = frame.GetArgInt(1);
  const std::int32_t last = frame.GetArgInt(2);
  const RowRange rows{first,
                      last == -1 ? self.GetBlockRows(block).end : std::min(last, kMaxElements) + 1};
  TextList texts;
  if (Failed(self.GetTexts(texts, block, rows))) return frame.SetReturnInt(0);
  Check(list.object->SetFromTextList(texts));
  return frame.SetReturnInt(1);
}

// (texts, first)
Error SetTexts(CBoundVector& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::int32_t block = self.WholeBlock(frame.GetSubscript(), Error::NeedsElement);
  const CScriptNuboObject& list = *frame.GetArgObject(0, type::kStringArray).object;
  TextList texts(list.GetCount());
  for (std::int32_t i = 0; i < list.GetCount(); ++i) list.GetItemText(texts[i], i);
  return frame.SetReturnInt(!Failed(self.SetTexts(texts, block, frame.GetArgInt(1))));
}

// (source[, range format]) appends.
Error SetFrom(CBoundVector& self, CCallFrame& frame) {
  Require(frame.GetArgCount() > 0, Error::ArgumentCount);
  const std::int32_t block = self.WholeBlock(frame.GetSubscript(), Error::NeedsElement);
  Require(frame.HasReturnSlot(), Error::NoReturnSlot);
  if (!self.IsBlockUsable(block)) return frame.SetReturnInt(0);
  const std::optional<std::int32_t> format = frame.TryArgInt(1);
  if (!format) return self.SetBlockFromArgument(frame);

  const ObjectRef source = frame.GetArgObject(0);
  SourceRun run;
  Check(source.object->ResolveSubscript(run, source.subscript));
  Require(!run.IsSingle() && run.first.subscript.Last() < run.end, Error::NeedsElement);
  const CDatasetModeSaver saver(self.Slot(block), *format);
  return self.SetBlockFromArgument(frame);
}

constexpr MethodEntry kEntries[] = {
    Method<&CBoundVector::AttachFromArguments>("Attach"),
    Method<&CDataObject::DetachMethod>("Detach"),
    Method<AttachTemporary>("AttachTemporary"),
    Method<Release>("Release"),
    Method<IsAttached>("IsAttached"),
    Method<CheckBinding<true>>("CheckAttached"),
    Method<CheckBinding<false>>("CheckDetached"),
    Method<GetSize>(names::kGetSize),
    Method<GetBound<&CVectorBase::GetBlockUBound>>("GetUpperBound"),
    Method<GetBound<&CVectorBase::GetBlockLBound>>("GetLowerBound"),
    Method<SetBound<true>>("SetUpperBound"),
    Method<SetBound<false>>("SetLowerBound"),
    Method<GetDataRange>("GetDataRange"),
    Method<UpdateRange>("SetRange"),
    Method<Trim<TrimSide::Leading>>(names::kTrimLeft),
    Method<Trim<TrimSide::Trailing>>(names::kTrimRight),
    Method<SetElementText<&CCallFrame::GetArgText>>("SetElementText"),
    Method<SetElementText<&CCallFrame::GetArgString>>("SetElementString"),
    Method<GetTexts>("GetTexts"),
    Method<SetTexts>("SetTexts"),
    Method<SetFrom>(names::kSetFrom),
};

}  // namespace

constinit const MemberTable CBoundVector::kMembers{kEntries, &kNumberMembers};

}  // namespace kavolt::value
