#include "value/builtin/string_array_value.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "value/builtin/raw_series.h"
#include "value/script_names.h"

namespace kavolt::value {
namespace {

using Order = std::vector<std::uint32_t>;

std::string TextArg(const CCallFrame& frame, int i) {
  frame.GetArg(i);
  return frame.TryArgText(i).value_or("");
}

void RequireRoom(std::int64_t size) { Require(IsValidSize(size), Error::Failed); }

bool IsIndexSeries(const ObjectRef& series) {
  return series.object != nullptr && ElementTypeOf(series.object->GetTypeCode()) == type::kUInt;
}

bool IsPermutation(const Order& order) {
  std::vector<bool> seen(order.size());
  for (const std::uint32_t index : order) {
    if (index >= seen.size() || seen[index]) return false;
    seen[index] = true;
  }
  return true;
}

void Permute(TextList& texts, const Order& order) {
  TextList permuted;
  permuted.reserve(texts.size());
  for (const std::uint32_t index : order) permuted.push_back(std::move(texts[index]));
  texts = std::move(permuted);
}

Error SetCount(CStringArrayValue& self, CCallFrame& frame) {
  Require(frame.GetArgCount() > 0, Error::Failed);
  self.Texts().resize(frame.GetArgSize(0));
  return frame.HasReturnSlot() ? frame.SetReturnInt(1) : Error::None;
}

Error GetCount(CStringArrayValue& self, CCallFrame& frame) {
  return frame.HasReturnSlot() ? frame.SetReturnInt(self.GetCount()) : Error::Failed;
}

// By bytes; equal texts keep their order. The texts are sorted themselves, each with its former
// position beside it, so that a comparison finds a short text in the entry and not elsewhere.
Order SortTexts(TextList& texts, bool ascending) {
  std::vector<std::pair<std::string, std::uint32_t>> entries;
  entries.reserve(texts.size());
  for (std::string& text : texts) entries.emplace_back(std::move(text), entries.size());
  std::ranges::stable_sort(entries, [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  Order order(texts.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    texts[i] = std::move(entries[i].first);
    order[i] = entries[i].second;
  }
  return order;
}

void Unsort(TextList& texts, const Order& order) {
  TextList former(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) former[order[i]] = std::move(texts[i]);
  texts = std::move(former);
}

Error Sort(CStringArrayValue& self, CCallFrame& frame) {
  TextList& texts = self.Texts();
  const bool ascending = frame.GetArgInt(0) != 0;
  if (texts.size() < 2) return Error::None;
  // The third argument is the series of indices, or anything else for none.
  Require(frame.GetArgCount() > 2, Error::ArgumentCount);
  const ObjectRef indices = frame.FindArgObject(2, type::kAnySeries);
  if (indices.object != nullptr && !IsIndexSeries(indices)) return frame.SetReturnInt(-1);

  const Order order = SortTexts(texts, ascending);
  if (indices.object == nullptr) return Error::None;
  const Error written = Guarded([&] {
    WriteSeries<std::uint32_t>(indices, order);
    return Error::None;
  });
  // A series that refuses the indices leaves the list as it was.
  if (Failed(written)) Unsort(texts, order);
  return written;
}

Error Reorder(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  const ObjectRef indices = frame.FindArgObject(0, type::kAnySeries);
  if (!IsIndexSeries(indices)) return frame.SetReturnInt(0);
  if (self.GetCount() < 2) return Error::None;
  const Order order = ReadSeries<std::uint32_t>(indices);
  const bool fits = order.size() == self.Texts().size() && IsPermutation(order);
  if (fits) Permute(self.Texts(), order);
  return frame.SetReturnInt(fits);
}

template <abi::TextListDirection kDirection>
Error ExchangeWithHost(CStringArrayValue& self, CCallFrame& frame) {
  const abi::TextListCallback callback = Registered().textListCallback;
  if (callback == nullptr) return Error::Failed;
  return frame.SetReturnInt(callback(&self.Texts(), TextArg(frame, 0).c_str(), kDirection) == 1);
}

Error Append(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  CScriptNuboObject& other = *frame.GetArgObject(0, type::kStringArray).object;
  // A copy, since a list may be appended to itself.
  const TextList added = *static_cast<TextList*>(other.GetTypedPtr(type::kStringArray, nullptr));
  RequireRoom(self.GetCount() + std::ssize(added));
  self.Texts().insert(self.Texts().end(), added.begin(), added.end());
  return frame.SetReturnInt(1);
}

Error Add(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  RequireRoom(self.GetCount() + 1);
  self.Texts().push_back(TextArg(frame, 0));
  return frame.SetReturnInt(self.GetCount() - 1);
}

Error SetAtGrow(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::int64_t index = frame.GetArgInt(0);
  std::string text = TextArg(frame, 1);
  Require(index >= 0, Error::IndexArgument);
  RequireRoom(index + 1);
  if (index >= self.GetCount()) self.Texts().resize(index + 1);
  self.Texts()[index] = std::move(text);
  return frame.SetReturnInt(1);
}

Error InsertAt(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const std::int32_t index = frame.GetArgInt(0);
  const std::string text = TextArg(frame, 1);
  const std::int64_t count = frame.GetArgInt(2);
  Require(index >= 0 && count >= 1, Error::OutOfRange);
  const std::int32_t size = std::max(index, self.GetCount());
  RequireRoom(size + count);
  TextList& texts = self.Texts();
  texts.resize(size);
  texts.insert(texts.begin() + index, count, text);
  return frame.SetReturnInt(1);
}

Error RemoveAt(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::int64_t index = frame.GetArgInt(0);
  const std::int64_t count = frame.GetArgInt(1);
  Require(index >= 0 && count >= 1 && index + count <= self.GetCount(), Error::OutOfRange);
  const auto first = self.Texts().begin() + index;
  self.Texts().erase(first, first + count);
  return frame.SetReturnInt(1);
}

Error GetTypeIndex(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(GetHostTypeIndex(self.GetTypeCode()));
}

Error FindText(CStringArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const std::string wanted = TextArg(frame, 0);
  const std::int32_t start = std::max(frame.GetArgInt(1), 0);
  const bool caseSensitive = frame.GetArgInt(2) != 0;
  for (std::int32_t i = start; i < self.GetCount(); ++i) {
    const std::string& text = self.Texts()[i];
    if (caseSensitive ? text == wanted : platform::EqualsNoCase(text, wanted)) {
      return frame.SetReturnInt(i);
    }
  }
  return frame.SetReturnInt(-1);
}

constexpr MethodEntry kEntries[] = {
    Method<SetCount>(names::kSetSize),
    Method<GetCount>(names::kGetSize),
    Method<Sort>(names::kSort),
    Method<Reorder>(names::kReorder),
    Method<ExchangeWithHost<abi::TextListDirection::Load>>("AuxLoad"),
    Method<ExchangeWithHost<abi::TextListDirection::Store>>("AuxStore"),
    Method<Append>(names::kAppend),
    Method<Append>(names::kSetFrom),
    Method<Add>("Add"),
    Method<SetAtGrow>("SetAtGrow"),
    Method<InsertAt>(names::kInsertAt),
    Method<RemoveAt>(names::kRemoveAt),
    Method<GetTypeIndex>("GetTypeIndex"),
    Method<FindText>("FindText"),
};

}  // namespace

constinit const MemberTable CStringArrayValue::kMembers{kEntries, &CStringValue::kMembers};

CStringArrayValue::CStringArrayValue(const CCallFrame* frame) : CStringValue(1) {
  SetTypeCode(type::kStringArray);
  const std::int32_t count = frame != nullptr ? frame->TryArgInt(0).value_or(0) : 0;
  texts_.resize(IsValidSize(count) ? count : 0);
}

Error CStringArrayValue::FormatElement(std::string& text, const Subscript& at) const {
  if (!texts_.empty()) return CStringValue::FormatElement(text, at);
  text.clear();
  return Error::Failed;
}

Error CStringArrayValue::ApplyOperator(const Subscript& at, OperatorWord op,
                                       const ObjectRef& operand, OperatorOptions& options) {
  const bool givesList = op.Code() == OpCode::AssignToOperand;
  const bool takesList = op.Code() == OpCode::Assign && at.IsEmpty();
  if (!givesList && !takesList) return CStringValue::ApplyOperator(at, op, operand, options);
  return Guarded([&] {
    Require(operand.object != nullptr, Error::NoTarget);
    return givesList ? operand.object->SetFromTextList(texts_) : AssignList(operand);
  });
}

Error CStringArrayValue::AssignList(ObjectRef source) {
  Check(ResolveReference(source));
  Require(source.object != nullptr, Error::NoTarget);
  if (source.object->IsOfType(type::kVariant)) return LoadFromVariant(source);
  const auto* list = dynamic_cast<const CStringArrayValue*>(source.object);
  return list != nullptr ? SetFromTextList(list->texts_) : Error::Refused;
}

Error CStringArrayValue::LoadFromVariant(const ObjectRef& source) {
  Variant* variant = nullptr;
  Check(source.object->GetVariantPtr(variant, source.subscript));
  const SafeArray* array = variant->Array();
  if (array == nullptr || array->ElementType() != VarType::Bstr) return Error::ArrayAccess;
  if (array->Dimensions() > 2) return Error::MatrixSubscript;
  const auto all = array->Elements<std::string>();
  const auto firstColumn = all.first(std::min<std::size_t>(array->Bounds()[0].count, all.size()));
  texts_.assign(firstColumn.begin(), firstColumn.end());
  return Error::None;
}

void* CStringArrayValue::GetTypedPtr(TypeCode code, const Subscript* at) {
  const bool offered = code == type::kStringArray || (code == type::kString && at != nullptr);
  return offered ? CStringValue::GetTypedPtr(type::kString, at) : nullptr;
}

Error CStringArrayValue::GetElementVariant(Variant& out, const Subscript& at) const {
  if (!at.IsEmpty()) return CStringValue::GetElementVariant(out, at);
  std::optional<SafeArray> array =
      SafeArray::Create(VarType::Bstr, {{.count = Size(), .lower = 1}});
  if (!array) return Error::ArrayAccess;
  std::ranges::copy(texts_, array->Elements<std::string>().begin());
  out = Variant(*std::move(array));
  return Error::None;
}

Error CStringArrayValue::SetFromTextList(const TextList& texts) {
  texts_ = texts;
  return Error::None;
}

// A row that the host refuses gives an empty text; the answer is that for the last row.
Error CStringArrayValue::LoadHostRows(std::string_view column, std::int32_t first,
                                      std::int32_t end) {
  if (first < 0 || end < first || !IsValidSize(end - first)) return Error::Failed;
  const abi::DatasetHandle dataset = Host().FindDataset(column);
  if (dataset == nullptr && end > first) return Error::Failed;
  texts_.clear();
  Error answer = Error::None;
  for (std::int32_t row = first; row < end; ++row) {
    const std::optional<std::string> text = Host().ReadText(dataset, row);
    texts_.push_back(text.value_or(""));
    answer = text ? Error::None : Error::Failed;
  }
  return answer;
}

Error CStringArrayValue::ExchangePartner(KeyedStore& partner, std::string_view key,
                                         Transfer direction, const Subscript& /*at*/) {
  const bool done =
      direction == Transfer::Save ? partner.Put(key, texts_) : partner.Load(key, texts_);
  return done ? Error::None : Error::OperatorNotSupported;
}

bool CStringArrayValue::GetItemText(std::string& text, std::int32_t index) const {
  return !Failed(CStringValue::FormatElement(text, index));
}

}  // namespace kavolt::value
