#include "value/builtin/string_value.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "value/element/operators.h"
#include "value/element/variants.h"

namespace kavolt::value {
namespace {

std::string InitialText(const CCallFrame& frame) {
  if (frame.GetArgCount() == 0) return {};
  std::optional<std::int32_t> count;
  if (frame.GetArgCount() > 1) count = std::max(frame.GetArgInt(1), 0);

  if (IsCharacterArg(frame, 0)) {
    Require(IsValidSize(count.value_or(1)), Error::Failed);
    return std::string(count.value_or(1), static_cast<char>(frame.GetArgInt(0)));
  }
  std::string text;
  if (const ObjectRef variant = frame.FindArgObject(0, type::kVariant); variant.object != nullptr) {
    Check(variant.object->FormatElement(text, variant.subscript));
    return text;
  }
  text = frame.TryArgText(0).value_or("");
  return text.substr(0, count.value_or(kMaxElements));
}

}  // namespace

bool IsCharacterArg(const CCallFrame& frame, int i) {
  const ObjectRef arg = frame.FindArgObject(i, type::kChar);
  return arg.object != nullptr && (arg.object->GetCount() == 1 || !arg.subscript.IsEmpty());
}

CStringValue::CStringValue(const CCallFrame& frame) : CStringValue(0) {
  Guarded([&] { return CStringValue::ParseElement(InitialText(frame), {}); });
}

CStringValue::CStringValue(std::int32_t count)
    : KavoltCObject(type::kString), texts_(std::max(count, 1)), isArray_(count != 0) {}

const std::string* CStringValue::GetElementAt(const Subscript& at) const {
  return at[0] >= 0 && at[0] < Size() ? &texts_[at[0]] : nullptr;
}

std::string* CStringValue::GetElementAt(const Subscript& at) {
  return const_cast<std::string*>(std::as_const(*this).GetElementAt(at));
}

// A buffer that is open has zeros after its text.
std::optional<std::string_view> CStringValue::LockText(const Subscript& at) const {
  const std::string* text = GetElementAt(at);
  if (text == nullptr) return std::nullopt;
  return text->c_str();
}

bool CStringValue::FormatText(std::string& text) const {
  text = LockText({}).value_or("");
  return true;
}

bool CStringValue::SetText(std::string_view text) { return !Failed(ParseElement(text, {})); }

bool CStringValue::GetInt(std::int32_t& out) const {
  double number = 0;
  if (!GetDouble(number)) return false;
  out = SaturatingCast<std::int32_t>(number);
  return true;
}

bool CStringValue::SetInt(std::int32_t value) { return SetText(std::to_string(value)); }

bool CStringValue::GetDouble(double& out) const {
  const std::optional<double> number = EvaluateText(LockText({}).value_or(""));
  if (number) out = *number;
  return number.has_value();
}

bool CStringValue::SetDouble(double value) {
  return Host().IsConnected() && SetText(Host().FormatNumber(value, nullptr));
}

Error CStringValue::FormatElement(std::string& text, const Subscript& at) const {
  const std::optional<std::string_view> element = LockText(at);
  if (!element) return Error::OutOfRange;
  text = *element;
  return Error::None;
}

Error CStringValue::ParseElement(std::string_view text, const Subscript& at) {
  std::string* element = GetElementAt(at);
  if (element == nullptr) return Error::OutOfRange;
  *element = text;
  return Error::None;
}

bool CStringValue::AddressesCharacter(const Subscript& at) const {
  return !texts_.empty() && at.Count() == (isArray_ || Size() > 1 ? 2 : 1);
}

Error CStringValue::ReadElement(ElementOut out, const Subscript& at) const {
  if (!AddressesCharacter(at)) return Error::Failed;
  const std::string* text = GetElementAt(TextOfCharacter(at));
  // The terminator can be read, since loops over a text look for it.
  if (text == nullptr || at.Last() < 0 || at.Last() > std::ssize(*text)) return Error::OutOfRange;
  return ReadAs(static_cast<std::int8_t>((*text)[at.Last()]), out);
}

Error CStringValue::OperateOnCharacter(const Subscript& at, OperatorWord op,
                                       const ObjectRef& operand, OperatorOptions& options) {
  std::int8_t character = 0;
  std::int8_t source = 0;
  Check(GetElement(character, at));
  Check(LoadOperand(source, operand, op));
  std::string& text = *GetElementAt(TextOfCharacter(at));
  Require(op.IsComparison() || at.Last() < std::ssize(text), Error::OutOfRange);
  Check(OperateOnElement(character, source, op, options));
  text[at.Last()] = static_cast<char>(character);
  return Error::None;
}

Error CStringValue::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                  OperatorOptions& options) {
  return Guarded([&] {
    std::string* text = GetElementAt(at);
    Require(text != nullptr || AddressesCharacter(at), Error::OutOfRange);
    Require(op.TakesOperand(), Error::Failed);
    Require(operand.object != nullptr, Error::NoTarget);
    if (AddressesCharacter(at)) return OperateOnCharacter(at, op, operand, options);

    std::string source;
    Check(operand.object->FormatElement(source, operand.subscript));
    if (op.IsComparison()) {
      return CompareVariants(Variant(text->c_str()), Variant(source), op.Code(), options.holds);
    }
    if (op.Code() == OpCode::Assign) return ParseElement(source, at);
    Require(op.Code() == OpCode::Add && IsValidSize(text->size() + source.size()), Error::Failed);
    *text += source;
    return Error::None;
  });
}

std::int32_t CStringValue::GetUBound(int dimension) const {
  return dimension != 0 ? 0 : Size() - 1;
}

Error CStringValue::ClearData() {
  for (std::string& text : texts_) text.clear();
  return Error::None;
}

Error CStringValue::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  std::string* text = GetElementAt(at);
  if (text == nullptr || size > kMaxElements) return Error::Failed;
  if (size <= 0) {
    if (at[1] < 0 || at[1] > std::ssize(*text)) return Error::OutOfRange;
    out = text->data() + at[1];
    return Error::None;
  }
  return Guarded([&] {
    text->resize(std::max<std::size_t>(text->size(), size));
    bufferLocked_ = true;
    out = text->data();
    return Error::None;
  });
}

Error CStringValue::UnlockElement(const Subscript& at) {
  std::string* text = GetElementAt(at);
  if (text == nullptr) return Error::Failed;
  if (std::exchange(bufferLocked_, false)) CutAtTerminator(*text);
  return Error::None;
}

void* CStringValue::GetTypedPtr(TypeCode code, const Subscript* at) {
  if (code != type::kString) return nullptr;
  if (at == nullptr) return &texts_;
  return GetElementAt(*at);
}

Error CStringValue::MarshalArg(NativeArgument& out, const Subscript& at, bool /*refuseMissing*/) {
  const std::optional<std::string_view> text = LockText(at);
  if (!text) return Error::Failed;
  out = *text;
  return Error::None;
}

Error CStringValue::GetElementVariant(Variant& out, const Subscript& at) const {
  const std::optional<std::string_view> text = LockText(at);
  if (!text) return Error::OutOfRange;
  out = Variant(std::string(*text));
  return Error::None;
}

Error CStringValue::SetElementVariant(const Variant& value, const Subscript& at) {
  std::string* text = GetElementAt(at);
  return text != nullptr ? VariantToText(value, *text) : Error::OutOfRange;
}

Error CStringValue::ExportRaw(Variant& out, const Subscript& at) {
  if (!at.IsEmpty()) return Error::ArrayDimensions;
  std::string block;
  for (const std::string& text : texts_) block.append(text.c_str()).push_back('\0');
  block.push_back('\0');
  if (!IsValidSize(std::ssize(block))) return Error::ArrayDimensions;
  return BytesToVariantArray(out, block.data(), static_cast<std::int32_t>(block.size()), 1);
}

Error CStringValue::ImportRaw(const Variant& value, const Subscript& at) {
  if (!at.IsEmpty()) return Error::Refused;
  ByteTable table;
  if (Failed(VariantArrayToBytes(value, table)) || table.columns != 1) {
    return Error::ArrayDimensions;
  }
  std::string_view block = platform::AsText(table.bytes);
  if (block.ends_with('\0')) block.remove_suffix(1);
  std::vector<std::string_view> pieces = platform::Split(block, '\0');
  if (pieces.back().empty()) pieces.pop_back();  // what follows the last text's terminator
  texts_.assign(pieces.begin(), pieces.end());
  if (texts_.empty() && GetTypeCode() == type::kString) texts_.emplace_back();
  return Error::None;
}

Error CStringValue::ExchangeStorage(KeyedStore& store, std::string_view key, Transfer direction,
                                    const Subscript& at) {
  bool done = false;
  if (!at.IsEmpty() || Size() == 1) {
    std::string* text = GetElementAt(at);
    if (text == nullptr || at.Count() > 1) return Error::OutOfRange;
    done = direction == Transfer::Save ? store.Save(key, *text) : store.Load(key, *text);
  } else if (direction == Transfer::Save) {
    done = store.Save(key, texts_);
  } else {
    TextList loaded;
    done = store.Load(key, loaded);
    std::copy_n(loaded.begin(), std::min(loaded.size(), texts_.size()), texts_.begin());
  }
  return done ? Error::None : Error::StoreRefused;
}

Error CStringValue::ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                                    const Subscript& at) {
  std::string* text = GetElementAt(at);
  if (text == nullptr) return Error::OutOfRange;
  const bool done =
      direction == Transfer::Save ? partner.Put(key, *text) : partner.Load(key, *text);
  return done ? Error::None : Error::OperatorNotSupported;
}

bool CStringValue::GetDisplayString(std::string& text, std::int32_t index) const {
  if (index >= 0) return KavoltCObject::GetDisplayString(text, index);
  text = CopyTextQuoted(LockText({}).value_or(""));
  return true;
}

}  // namespace kavolt::value
