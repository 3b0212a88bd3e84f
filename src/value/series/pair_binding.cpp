// The ways to bind a block of a pair series.

#include <utility>

#include "value/series/pair_vector.h"

namespace kavolt::value {
namespace {

using Locator = DatasetLocator;

constexpr TypeCode kAnyBoundSeries = type::kBoundSeries | type::kPairSeries;

bool IsCleanCopyForm(const CCallFrame& frame) {
  if (frame.GetArgCount() != 6 || !frame.IsArgOfType(0, type::kPairSeries)) return false;
  for (int i = 1; i <= 4; ++i) {
    if (!IsIntegerTypeCode(frame.GetArgType(i))) return false;
  }
  return true;
}

bool IsTakeOverForm(const CCallFrame& frame) {
  return frame.IsArgOfType(0, kAnyBoundSeries) &&
         (frame.GetArgCount() == 1 ||
          (frame.GetArgCount() == 2 && frame.IsArgOfType(1, kAnyBoundSeries)));
}

}  // namespace

Error CBoundPairVector::InitFromFrame(CCallFrame& frame) {
  const std::int32_t block = frame.GetSubscript()[0];
  if (IsTakeOverForm(frame)) return TakeOver(block, frame);
  Require(HasBlock(block), Error::OutOfRange);
  const int count = frame.GetArgCount();

  if (IsCleanCopyForm(frame)) {
    CleanCopy(frame);
  } else if (count == 1 && frame.GetArgType(0) == type::kNamedPair) {
    if (BindNames(block, {Locator::Kind::Existing, CarriedNameArgument(frame)}, ""))
      PairOf(block)->LoadRelated();
  } else if (count >= 2 && frame.GetArgType(0) == type::kWorksheet) {
    frame.ExpectArgs(2, 3);
    const std::string xName = count == 3 ? ColumnNameArgument(frame, 1) : "";
    BindNames(block, {Locator::Kind::Existing, ColumnNameArgument(frame, count - 1)}, xName);
  } else {
    const std::string xName = count >= 2 ? frame.GetArgText(0) : "";
    const std::string yName = count >= 1 ? frame.GetArgText(count >= 2 ? 1 : 0) : "";
    BindNames(block, {Locator::Kind::Name, yName}, xName);
  }
  return OfferReturnInt(frame, PairOf(block) != nullptr);
}

bool CBoundPairVector::Bind(std::int32_t block, std::unique_ptr<CDatasetPair> pair) {
  if (!pair->IsComplete() || !Slot(block).Attach(std::move(pair), CellKind())) return false;
  SetName(Slot(block).GetLabel().value_or(Name()));
  return true;
}

// A pair with other x values than those asked for would be worse than none.
bool CBoundPairVector::BindNames(std::int32_t block, const Locator& y, std::string_view xName) {
  DetachBlock(block);
  auto pair = std::make_unique<CDatasetPair>(y);
  const bool linked = xName.empty() || (y.kind == Locator::Kind::Name ? pair->LinkText(xName)
                                                                      : pair->LinkByName(xName));
  return linked && Bind(block, std::move(pair));
}

// The arguments give up their bindings, but only once the block has taken them.
Error CBoundPairVector::TakeOver(std::int32_t block, const CCallFrame& frame) {
  const bool twoColumns = frame.GetArgCount() == 2;
  const Error refusal = twoColumns ? Error::PairRefused : Error::PairMismatch;
  for (int i = 0; i < frame.GetArgCount(); ++i) {
    Require(ElementTypeOf(frame.GetArgType(i)) == ElementCode(), Error::PairRefused);
  }
  Require(HasBlock(block), Error::PairMismatch);
  CDatasetSlot* x = twoColumns ? FindSlot(frame.GetArgObject(0)) : nullptr;
  CDatasetSlot* y = FindSlot(frame.GetArgObject(twoColumns ? 1 : 0));
  Require(
      y != nullptr && y->IsUsable() && (!twoColumns || (x != nullptr && x != y && x->IsUsable())),
      refusal);

  if (!twoColumns && dynamic_cast<CDatasetPair*>(y->Dataset()) != nullptr) {
    Slot(block) = std::exchange(*y, {});
    return Error::None;
  }
  // Either argument may be the block itself.
  CDatasetSlot takenX = twoColumns ? std::exchange(*x, {}) : CDatasetSlot();
  CDatasetSlot takenY = std::exchange(*y, {});
  DetachBlock(block);
  if (JoinSlots(block, twoColumns ? &takenX : nullptr, takenY)) return Error::None;
  if (twoColumns) *x = std::move(takenX);
  *y = std::move(takenY);
  return refusal;
}

bool CBoundPairVector::JoinSlots(std::int32_t block, CDatasetSlot* x, CDatasetSlot& y) {
  // Unbinding the block may have deleted a temporary dataset that the two were bound to.
  if (!y.IsUsable() || (x != nullptr && !x->IsUsable())) return false;
  auto pair = std::make_unique<CDatasetPair>(*y.Dataset());
  if ((x != nullptr && !pair->LinkTo(*x->Dataset())) || !Bind(block, std::move(pair))) return false;
  PairOf(block)->Succeed(*y.Dataset());
  if (x != nullptr) PairOf(block)->GetLinkedDataset()->TakeTempFrom(*x->Dataset());
  return true;
}

bool CBoundPairVector::AttachPairByNames(std::string_view xName, std::string_view yName,
                                         std::int32_t block) {
  return HasBlock(block) && !yName.empty() &&
         BindNames(block, {Locator::Kind::Existing, std::string(yName)}, xName);
}

bool CBoundPairVector::AttachPairWithRelated(std::string_view xName, std::string_view yName,
                                             std::span<const abi::RelatedDataset> related,
                                             std::int32_t block) {
  if (!AttachPairByNames(xName, yName, block)) return false;
  for (const auto& [name, relation] : related) {
    const bool given = name != nullptr && relation != abi::Relation{};
    if (given && PairOf(block)->AddRelated(relation, name) == nullptr) return false;
  }
  return true;
}

Error CBoundPairVector::SetPointer(void* handle) {
  return Guarded([&] {
    Require(HasBlock(0), Error::OutOfRange);
    DetachBlock(0);
    if (handle == nullptr) return Error::None;
    auto pair = std::make_unique<CDatasetPair>(
        Locator{Locator::Kind::Existing, static_cast<abi::DatasetHandle>(handle)});
    Require(pair->IsBound(), Error::NoName);
    return Bind(0, std::move(pair)) ? Error::None : Error::PairMismatch;
  });
}

std::int32_t CBoundPairVector::AttachTemporary(std::int32_t block, std::int32_t rows, bool keep) {
  DetachBlock(block);
  const bool bound = HasBlock(block) && Bind(block, std::make_unique<CDatasetPair>(
                                                        RowRange{0, rows}, !keep, CellKind()));
  return static_cast<std::int32_t>(bound ? Error::None : Error::PairMismatch);
}

Error CBoundPairVector::EnsureBlock(std::int32_t block, std::int32_t rows) {
  if (!HasBlock(block)) return Error::OutOfRange;
  if (PairOf(block) != nullptr) return Error::None;
  if (ElementCode() != type::kDouble) return Error::PairRefused;
  return AttachTemporary(block, rows, false) == 0 ? Error::None : Error::Failed;
}

}  // namespace kavolt::value
