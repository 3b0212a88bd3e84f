// The script methods of the vector root: those that depend on neither the type nor the storage.

#include <algorithm>
#include <cmath>

#include "coreutil/number_text.h"
#include "coreutil/random_numbers.h"
#include "value/script_names.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

using abi::TextListDirection;

VectorBlock BlockOfCall(CVectorBase& self, const CCallFrame& frame) {
  const std::int32_t block = self.WholeBlock(frame.GetSubscript(), Error::NeedsBlock);
  return {dynamic_cast<CTypedVectorBase&>(self), block};
}

Error NotAvailable(CVectorBase& /*self*/, CCallFrame& /*frame*/) { return Error::NotAvailable; }

Error GetSize(CVectorBase& self, CCallFrame& frame) {
  Require(frame.HasReturnSlot(), Error::Failed);
  return frame.SetReturnInt(self.GetBlockRows(GetSingleIndex(frame.GetSubscript())).end);
}

Error ClearBlock(CVectorBase& self, CCallFrame& frame) {
  return self.SetSizeAt(0, frame.GetSubscript());
}

Error GetTypeIndex(CVectorBase& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(GetHostTypeIndex(self.GetTypeCode()));
}

// (from, to, step). The last value is the one nearest to `to`.
Error FillRange(CVectorBase& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const VectorBlock block = BlockOfCall(self, frame);
  const double from = frame.GetArgDouble(0);
  const double to = frame.GetArgDouble(1);
  const double step = frame.GetArgDouble(2);
  if (step == 0) return frame.SetReturnInt(0);
  const double count = std::abs((to - from) / step) + 1.5;
  Require(count <= kMaxElements, Error::Failed);

  std::vector<double> values(static_cast<std::size_t>(count));
  double next = from;
  for (double& value : values) {
    value = next;
    next += step;
  }
  block.Assign(values);
  return frame.SetReturnInt(1);
}

// (count, seed)
template <double (coreutil::RandomNumbers::*kDraw)()>
Error RandomFill(CVectorBase& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const VectorBlock block = BlockOfCall(self, frame);
  const std::int32_t count = frame.GetArgInt(0);
  coreutil::RandomNumbers numbers(static_cast<std::uint32_t>(frame.GetArgInt(1)));
  if (count < 1) return Error::None;
  Require(IsValidSize(count), Error::Failed);
  std::vector<double> values(count);
  std::ranges::generate(values, [&] { return (numbers.*kDraw)(); });
  block.Assign(values);
  return frame.SetReturnInt(1);
}

// (name of the host's list)
template <TextListDirection kDirection>
Error ExchangeTextList(CVectorBase& self, CCallFrame& frame) {
  const abi::TextListCallback exchange = Registered().textListCallback;
  Require(exchange != nullptr, Error::Failed);
  const VectorBlock block = BlockOfCall(self, frame);
  const std::string name = frame.GetArgText(0);
  TextList texts;
  if (kDirection == TextListDirection::Store) {
    for (double value : block.Read<double>()) texts.push_back(coreutil::FormatNumber(value));
  }
  const bool done = exchange(&texts, name.c_str(), kDirection) == 1;
  if (done && kDirection == TextListDirection::Load) {
    std::vector<double> values(texts.size());
    std::ranges::transform(texts, values.begin(), EvaluateTextToDouble);
    block.Assign(values);
  }
  return frame.SetReturnInt(done);
}

constexpr MethodEntry kEntries[] = {
    Method<&CVectorBase::SetSize>(names::kSetSize),
    Method<GetSize>(names::kGetSize),
    Method<&CVectorBase::SetBlockFromArgument>(names::kSetFrom),
    Method<ClearBlock>("Clear"),
    Method<GetTypeIndex>("GetTypeIndex"),
    Method<FillRange>("FillRange"),
    Method<RandomFill<&coreutil::RandomNumbers::Uniform>>("FillUniform"),
    Method<RandomFill<&coreutil::RandomNumbers::Normal>>("FillNormal"),
    Method<ExchangeTextList<TextListDirection::Load>>("ReadTextList"),
    Method<ExchangeTextList<TextListDirection::Store>>("WriteTextList"),
    Method<NotAvailable>(names::kSort),
    Method<NotAvailable>(names::kReorder),
    Method<NotAvailable>(names::kCircularShift),
    Method<NotAvailable>("Sum"),
    Method<NotAvailable>("MinMax"),
    Method<NotAvailable>(names::kDifference),
    Method<NotAvailable>("MovingAverage"),
    Method<NotAvailable>(names::kFindInRange),
    Method<NotAvailable>("FrequencyCount"),
    Method<NotAvailable>("ToBytes"),
    Method<NotAvailable>("FromBytes"),
    Method<NotAvailable>("ToSafeArray"),
    Method<NotAvailable>("ToSafeArrayFrom"),
    Method<NotAvailable>("GetSubVector"),
    Method<NotAvailable>("SetSubVector"),
    Method<NotAvailable>("RemoveMissing"),
    Method<NotAvailable>(names::kTrimLeft),
    Method<NotAvailable>(names::kTrimRight),
    Method<NotAvailable>("GetUpperBound"),
    Method<NotAvailable>("GetLowerBound"),
    Method<NotAvailable>("SetUpperBound"),
    Method<NotAvailable>("SetLowerBound"),
    Method<NotAvailable>("GetDataRange"),
    Method<NotAvailable>("SetRange"),
    Method<NotAvailable>("IsAttached"),
    Method<NotAvailable>(names::kGetRealParts),
    Method<NotAvailable>(names::kGetImaginaryParts),
    Method<NotAvailable>(names::kGetAmplitudes),
    Method<NotAvailable>(names::kGetPhases),
    Method<NotAvailable>(names::kConjugate),
    Method<NotAvailable>(names::kCompose),
    Method<NotAvailable>("LinkPair"),
    Method<NotAvailable>("AttachPairTo"),
    Method<NotAvailable>("PairQuery"),
    Method<NotAvailable>("GetFitData"),
    Method<NotAvailable>("SelectInRectangle"),
};

}  // namespace

constinit const MemberTable CVectorBase::kMembers{kEntries, &KavoltCObject::kMembers};

Error CVectorBase::SetSize(CCallFrame& frame) {
  Require(frame.GetArgCount() > 0, Error::Failed);
  const bool copiesSeries = frame.GetArgCount() == 2 && frame.IsArgOfType(0, type::kAnySeries);
  if (copiesSeries || IsRangeForm(frame)) return Error::None;
  const std::int32_t block = GetSingleIndex(frame.GetSubscript());
  Require(block >= 0, Error::Failed);
  Check(SetBlockSize(block, frame.GetArgSize(0)));
  return OfferReturnInt(frame, 1);
}

Error CVectorBase::SetBlockFromArgument(CCallFrame& frame) {
  const std::int32_t block = WholeBlock(frame.GetSubscript(), Error::NeedsElement);
  Require(frame.GetArgCount() > 0, Error::Failed);
  Check(OperateFrom(block, OpCode::Assign, frame.GetArgObject(0), {.append = true}));
  return frame.SetReturnInt(1);
}

}  // namespace kavolt::value
