#include "value/pointer/multi_dim_array.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "value/cstyle/components.h"
#include "value/element/convert.h"
#include "value/element/numeric.h"
#include "value/element/operators.h"

namespace kavolt::value {
namespace {

void* Offset(void* address, std::int32_t count, std::size_t size) {
  if (address == nullptr) return nullptr;
  return static_cast<std::byte*>(address) + count * static_cast<std::ptrdiff_t>(size);
}

Error ConjugateInPlace(CMultiDimArrayValue& self, CCallFrame& frame) {
  frame.ExpectArgs(0, Error::Failed);
  const Complex conjugate = Conjugate(CalledElement<Complex>(self, frame));
  Check(self.SetElement(conjugate, frame.GetSubscript()));
  frame.SetReturnComplex(conjugate);
  return Error::None;
}

constexpr MethodEntry kComplexEntries[] = {
    Method<ConjugateInPlace>("ConjugateInPlace"),
    kRealPart,
    kImaginaryPart,
};

constexpr MemberTable kComplexTable{kComplexEntries};

}  // namespace

bool CMultiDimArrayValue::Serves(TypeCode code) {
  return code == type::kVoid || (code <= type::kComplex && ElementSize(code) != 0);
}

const MemberTable* CMultiDimArrayValue::Members() const {
  return GetTypeCode() == type::kComplex ? &kComplexTable : nullptr;
}

void CMultiDimArrayValue::SetDataCell(void** cell) {
  base_ = nullptr;
  cell_ = cell != nullptr ? cell : &base_;
}

Error CMultiDimArrayValue::SetDeclaration(Declaration declaration) {
  depth_ = declaration.Depth();
  if (declaration.Cells() != 0 && Base() == nullptr) {
    ownedCells_.assign(declaration.Cells(), nullptr);
    *cell_ = ownedCells_.data();
  }
  return Error::None;
}

void** CMultiDimArrayValue::CellAt(const Subscript& at, int levels) const {
  // The object's own cells are the one table whose end is known.
  const bool inOwnCells = levels > 0 && Base() == ownedCells_.data();
  if (inOwnCells && (at[0] < 0 || at[0] >= std::ssize(ownedCells_))) return nullptr;
  void** cell = cell_;
  for (int level = 0; level < levels && cell != nullptr; ++level) {
    cell = static_cast<void**>(Offset(*cell, at[level], sizeof(void*)));
  }
  return cell;
}

template <class Use>
Error CMultiDimArrayValue::WithElement(const Subscript& at, Use use) const {
  const int levels = std::max(at.Count() - 1, 0);
  void** row = CellAt(at, levels);
  Error error = Error::NoTarget;
  if (row == nullptr || *row == nullptr) return error;
  VisitElementType(ElementType(), [&]<class T>(T element) {
    if constexpr (!TupleElement<T>) {
      void* address = Offset(*row, at[levels], sizeof element);
      std::memcpy(&element, address, sizeof element);
      error = use(element);
      const bool changed = std::memcmp(address, &element, sizeof element) != 0;
      if (changed && !Failed(error)) std::memcpy(address, &element, sizeof element);
    }
  });
  return error;
}

Error CMultiDimArrayValue::ReadElement(ElementOut out, const Subscript& at) const {
  return WithElement(at, [&](auto& element) { return ReadAs(element, out); });
}

Error CMultiDimArrayValue::WriteElement(const Element& value, const Subscript& at) {
  return WithElement(at, [&](auto& element) { return StoreInto(element, value); });
}

Error CMultiDimArrayValue::ApplyOperator(const Subscript& at, OperatorWord op,
                                         const ObjectRef& operand, OperatorOptions& options) {
  if (op.TakesOperand() && operand.object == nullptr) return Error::Failed;
  return WithElement(at, [&]<class T>(T& element) {
    T value{};
    const Error error = LoadOperand(value, operand, op);
    return Failed(error) ? error : OperateOnElement(element, value, op, options);
  });
}

Error CMultiDimArrayValue::ResolveSubscript(SourceRun& out, const Subscript& at) {
  out = {.first = {this, at}};
  return Error::None;
}

Error CMultiDimArrayValue::ResolveSubscript2(SourceBlock& out, const Subscript& at) {
  out = {.first = {this, at}};
  return Error::None;
}

Error CMultiDimArrayValue::Clone(ValuePtr& out) {
  return Guarded([&] {
    auto clone = std::make_unique<CMultiDimArrayValue>(GetTypeCode());
    clone->base_ = Base();
    clone->depth_ = depth_;
    out = std::move(clone);
    return Error::None;
  });
}

Error CMultiDimArrayValue::GetDataPointer(void*& out) const {
  out = Base();
  return Error::None;
}

Error CMultiDimArrayValue::GetPartialAddress(void*& out, const Subscript& at) const {
  if (depth_ == 0) {
    out = Offset(Base(), at.Count() == 1 ? at[0] : 0, ElementSize(ElementType()));
    return Error::None;
  }
  if (depth_ > kMaxDepth || at.Count() > depth_) return Error::Failed;
  void** cell = CellAt(at, at.Count());
  if (cell == nullptr) return Error::NoTarget;
  out = *cell;
  return Error::None;
}

Error CMultiDimArrayValue::AttachData(void* data, std::int32_t /*count*/) {
  *cell_ = data;
  return Error::None;
}

Error CMultiDimArrayValue::AttachPointer(void* data, const Subscript& at) {
  if (depth_ == 0) return AttachData(data, 0);
  if (depth_ > kMaxDepth || at.Count() > depth_) return Error::Failed;
  void** cell = CellAt(at, at.Count());
  if (cell == nullptr) return Error::NoTarget;
  *cell = data;
  return Error::None;
}

Error CMultiDimArrayValue::AdvanceData(std::int32_t elements) {
  if (depth_ > kMaxDepth) return Error::Failed;
  *cell_ = Offset(Base(), elements, depth_ == 0 ? ElementSize(ElementType()) : sizeof(void*));
  return Error::None;
}

Error CMultiDimArrayValue::MarshalArg(NativeArgument& out, const Subscript& at,
                                      bool refuseMissing) {
  return WithElement(at,
                     [&](auto& element) { return MarshalElement(element, out, refuseMissing); });
}

Error CMultiDimArrayValue::FormatElement(std::string& text, const Subscript& /*at*/) const {
  text = fmt::format("{}", base_);
  return Error::None;
}

bool CMultiDimArrayValue::RequestTypeInfo(std::string& text) const {
  text = fmt::format("pointer to {}", Base());
  return true;
}

bool CMultiDimArrayValue::GetDisplayString(std::string& text, std::int32_t /*index*/) const {
  constexpr std::size_t kLongestText = 256;
  if (base_ == nullptr) {
    text = "NULL";
  } else if (depth_ > 0) {
    FormatElement(text, {});  // the base is a table of pointers, not an element
  } else if (GetTypeCode() == type::kChar) {
    const auto* chars = static_cast<const char*>(base_);
    text = CopyTextQuoted({chars, strnlen(chars, kLongestText)});
  } else {
    WithElement({}, [&](auto& element) {
      text = ElementText(element);
      return Error::None;
    });
  }
  return true;
}

}  // namespace kavolt::value
