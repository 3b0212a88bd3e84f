#include "value/builtin/variant_value.h"

#include <algorithm>
#include <memory>

#include "value/script_names.h"

namespace kavolt::value {
namespace {

Variant& Addressed(const CVariantValue& self, const CCallFrame& frame) {
  Variant* element = self.Find(frame.GetSubscript());
  if (element == nullptr) Refuse(Error::OutOfRange);
  return *element;
}

SafeArray& AddressedArray(const CVariantValue& self, const CCallFrame& frame) {
  SafeArray* array = Addressed(self, frame).Array();
  if (array == nullptr) Refuse(Error::WrongObject);
  return *array;
}

SafeArray& AddressedVariants(const CVariantValue& self, const CCallFrame& frame) {
  SafeArray& array = AddressedArray(self, frame);
  Require(array.ElementType() == VarType::Variant, Error::WrongObject);
  return array;
}

Variant& VariantArg(const CCallFrame& frame, int i) {
  const ObjectRef arg = frame.GetArgObject(i, type::kVariant, Error::NoBlock);
  Variant* variant = nullptr;
  Check(arg.object->GetVariantPtr(variant, arg.subscript));
  return *variant;
}

std::int32_t IndexArg(const CCallFrame& frame, int i) {
  const std::int32_t index = frame.GetArgInt(i);
  Require(index >= 0, Error::WrongObject);
  return index;
}

Error GetVarType(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(Addressed(self, frame).TypeWord());
}

Error GetArrayElement(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(2);
  const std::size_t index = IndexArg(frame, 0);
  Variant& target = VariantArg(frame, 1);
  const SafeArray& array = AddressedVariants(self, frame);
  if (index >= array.Count()) return frame.SetReturnInt(0);
  target = array.At(index);
  return frame.SetReturnInt(1);
}

Error CreateArray(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(5);
  const std::int32_t typeWord = frame.GetArgInt(0);
  std::vector<platform::ArrayBound> bounds = {{frame.GetArgInt(1), frame.GetArgInt(3)},
                                              {frame.GetArgInt(2), frame.GetArgInt(4)}};
  if (bounds.back().count <= 0) bounds.pop_back();
  Variant& element = Addressed(self, frame);
  if (typeWord < 0 || typeWord >= platform::kVarArray) return frame.SetReturnInt(0);
  auto array = SafeArray::Create(static_cast<VarType>(typeWord), std::move(bounds));
  const bool created = array.has_value();
  if (created) element = Variant(*std::move(array));
  return frame.SetReturnInt(created);
}

// The row and the column count from 0, whatever the lower bounds.
Error SetArrayElement(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const std::size_t row = IndexArg(frame, 1);
  const std::size_t column = IndexArg(frame, 2);
  const Variant& source = VariantArg(frame, 0);
  SafeArray& array = AddressedVariants(self, frame);
  const std::size_t rows = array.Bounds()[0].count;
  const std::size_t offset = column * rows + row;
  const bool inside =
      row < rows && offset < array.Count() && (column == 0 || array.Dimensions() == 2);
  if (inside) array.Elements<Variant>()[offset] = source;
  return frame.SetReturnInt(inside);
}

Error GetDimensions(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0);
  return frame.SetReturnInt(AddressedArray(self, frame).Dimensions());
}

Error GetCount(CVariantValue& self, CCallFrame& frame) {
  frame.ExpectArgs(1);
  const std::int32_t dimension = frame.GetArgInt(0);
  const SafeArray& array = AddressedArray(self, frame);
  Require(dimension >= 1 && dimension <= array.Dimensions(), Error::WrongObject);
  return frame.SetReturnInt(array.Bounds()[dimension - 1].count);
}

constexpr MethodEntry kEntries[] = {
    Property<GetVarType>("VarType"),        Method<GetArrayElement>("GetArrayElement"),
    Method<CreateArray>("CreateArray"),     Method<SetArrayElement>("SetArrayElement"),
    Method<GetDimensions>("GetDimensions"), Method<GetCount>(names::kGetSize),
};

}  // namespace

constinit const MemberTable CVariantValue::kMembers{kEntries};

CVariantValue::CVariantValue(std::int32_t count, const CCallFrame* frame)
    : CScriptNuboObject(type::kVariant),
      owned_(std::max(count, 1)),
      data_(owned_.data()),
      count_(std::max(count, 1)) {
  if (frame == nullptr || frame->GetArgCount() != 1) return;
  Guarded([&] {
    const ObjectRef source = frame->GetArgObject(0);
    return source.object->GetElementVariant(Addressed(*this, *frame), source.subscript);
  });
}

Variant* CVariantValue::Find(const Subscript& at) const {
  const bool inside = data_ != nullptr && at[0] >= 0 && (count_ == kUnbounded || at[0] < count_);
  return inside ? data_ + at[0] : nullptr;
}

template <class Use>
Error CVariantValue::With(const Subscript& at, Use use) const {
  Variant* element = Find(at);
  if (element == nullptr) return Error::OutOfRange;
  return Guarded([&] {
    if constexpr (std::is_void_v<decltype(use(*element))>) {
      use(*element);
      return Error::None;
    } else {
      return use(*element);
    }
  });
}

NumberParts CVariantValue::GetNumberParts() const {
  NumberParts parts;
  if (GetDouble(parts.real)) parts.kind = NumberParts::Kind::Real;
  return parts;
}

Error CVariantValue::ReadElement(ElementOut out, const Subscript& at) const {
  return With(at, [&](const Variant& element) {
    Check(CheckRowColumn(*this, at));
    return std::visit(
        [&]<class T>(T* target) {
          return TupleElement<T> ? Error::NotSupported : VariantTo(element, *target);
        },
        out);
  });
}

Error CVariantValue::WriteElement(const Element& value, const Subscript& at) {
  return std::visit(
      [&]<class T>(const T& number) {
        return RealElement<T> ? SetElementVariant(ToVariant(number), at) : Error::NotSupported;
      },
      value);
}

Error CVariantValue::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  double number = 0;
  const Error error = GetElement(number, at);
  if (!Failed(error)) out = SaturatingCast<std::int32_t>(number);
  return error;
}

Error CVariantValue::FormatElement(std::string& text, const Subscript& at) const {
  return With(at, [&](const Variant& element) { return VariantToText(element, text); });
}

Error CVariantValue::ParseElement(std::string_view text, const Subscript& at) {
  const std::optional<double> number = EvaluateText(text);
  return number ? SetElement(*number, at) : Error::Failed;
}

bool CVariantValue::GetItemText(std::string& text, std::int32_t index) const {
  return !Failed(FormatElement(text, index));
}

Error CVariantValue::ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                                   OperatorOptions& options) {
  return With(at, [&](Variant& element) {
    Check(CheckRowColumn(*this, at));
    Variant source(0);
    Check(LoadVariantOperand(source, operand, op));
    if (op.IsComparison()) return CompareVariants(element, source, op.Code(), options.holds);
    return options.divisor ? Error::Failed : VariantCompoundAssign(element, source, op.Code());
  });
}

Error CVariantValue::ResolveSubscript(SourceRun& out, const Subscript& at) {
  return With(at, [&](const Variant& element) {
    const SafeArray* array = element.Array();
    Require(array == nullptr || array->Dimensions() <= 2, Error::ArrayDimensions);
    out = array != nullptr ? SourceRun{{this, {at[0], 0}}, array->Bounds()[0].count}
                           : SourceRun{{this, at}};
  });
}

Error CVariantValue::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  return With(at, [&](const Variant& element) {
    const SafeArray* array = element.Array();
    if (array == nullptr) {
      out = {{this, at}};
      return;
    }
    Require(array->Dimensions() <= 2, Error::MatrixSubscript);
    const auto bounds = array->Bounds();
    out = {{this, {at[0], 0, 0}}, bounds[0].count, bounds.size() == 2 ? bounds[1].count : 1};
  });
}

std::int32_t CVariantValue::GetUBound(int dimension) const {
  return dimension != 0 ? 0 : std::max(count_ - 1, -1);
}

Error CVariantValue::ClearData() {
  std::ranges::fill(owned_, Variant());
  return Error::None;
}

Error CVariantValue::Clone(ValuePtr& out) {
  out = std::make_unique<CVariantValue>(0, nullptr);
  return out->AttachData(data_, std::max(count_, 0));
}

// A variant owns what it points to, so its bytes must never be read or written as data.
Error CVariantValue::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  return With(at, [&](Variant& element) {
    Require(size <= 0, Error::Failed);
    out = &element;
  });
}

Error CVariantValue::GetDataPointer(void*& out) const {
  out = data_;
  return Error::None;
}

Error CVariantValue::AttachData(void* data, std::int32_t count) {
  auto* first = static_cast<Variant*>(data);
  const auto isFirst = [&](const Variant& element) { return &element == first; };
  if (count < 0 || std::ranges::any_of(owned_, isFirst)) return Error::Failed;
  if (first != nullptr || !owned_.empty()) {
    data_ = first;
    count_ = first == nullptr ? 0 : count == 0 ? kUnbounded : count;
  }
  owned_.clear();
  return Error::None;
}

// Where the bounds are known, the value cannot leave them.
Error CVariantValue::AdvanceData(std::int32_t elements) {
  if (data_ == nullptr) return Error::NotAllocated;
  if (count_ != kUnbounded) {
    const std::ptrdiff_t behind = owned_.empty() ? 0 : data_ - owned_.data();
    if (elements < -behind || elements > count_) return Error::OutOfRange;
    count_ -= elements;
  }
  data_ += elements;
  return Error::None;
}

Error CVariantValue::CopyDataIn(const void* source, std::int32_t count, std::int32_t /*second*/) {
  if (count == 0) return Error::None;
  if (source == nullptr || count < 0 || Find(count - 1) == nullptr) return Error::OutOfRange;
  return With({}, [&](Variant& first) {
    const auto* from = static_cast<const Variant*>(source);
    std::vector<Variant> copies(from, from + count);  // The two may overlap.
    std::ranges::move(copies, &first);
  });
}

Error CVariantValue::MarshalArg(NativeArgument& out, const Subscript& at, bool /*refuseMissing*/) {
  return With(at, [&](const Variant& element) { out = &element; });
}

Error CVariantValue::ReadFromBuffer(const NativeArgument& value, const Subscript& at) {
  const auto* source = std::get_if<const Variant*>(&value);
  return source != nullptr && *source != nullptr ? SetElementVariant(**source, at) : Error::Refused;
}

Error CVariantValue::GetElementVariant(Variant& out, const Subscript& at) const {
  return With(at, [&](const Variant& element) { out = element; });
}

Error CVariantValue::SetElementVariant(const Variant& value, const Subscript& at) {
  return With(at, [&](Variant& element) { element = value; });
}

Error CVariantValue::GetVariantPtr(Variant*& out, const Subscript& at) {
  return With(at, [&](Variant& element) { out = &element; });
}

Variant* CVariantValue::GetElementArray(const Subscript& at) {
  Variant* element = Find(at);
  return element != nullptr && element->Array() != nullptr ? element : nullptr;
}

Error CVariantValue::GetElementDispatch(void*& out, const Subscript& at) const {
  return With(at, [&](const Variant& element) {
    out = element.Object();
    return element.Is(VarType::Dispatch) ? Error::None : Error::Failed;
  });
}

}  // namespace kavolt::value
