#include "core/values/value.h"

#include <fmt/format.h>

#include "abi/tree_types.h"
#include "core/script/object_table.h"
#include "core/values/argument_list.h"
#include "core/values/value_loader.h"

namespace kavolt::core {

using nubo::Error;
using nubo::MemberKind;

ValueError::ValueError(std::string_view operation, Error code)
    : std::runtime_error(
          fmt::format("{}: error {}, {}", operation, static_cast<int>(code), Describe(code))),
      code_(code) {}

Argument::Argument(const ValueRef& value) : content_(value.Ref()) {}

void ValueRef::ThrowIfFailed(std::string_view operation, Error error) {
  if (Failed(error)) throw ValueError(operation, error);
}

ValueRef ValueRef::operator[](std::int32_t index) const {
  ValueRef part = *this;
  if (!part.ref_.subscript.Append(index)) throw ValueError("subscript", Error::Failed);
  return part;
}

nubo::ValuePtr ValueRef::NewResult(const Argument& zero) const {
  const auto* element = std::get_if<nubo::Element>(&zero.Get());
  return element != nullptr ? library_->NewVariable(*element)
                            : library_->New(nubo::type::kString, nullptr, 0);
}

Error ValueRef::TryInvoke(MemberKind kind, std::string_view member, const Arguments& arguments,
                          nubo::CScriptNuboObject* result) const {
  const nubo::MethodEntry* entry = ref_.object->FindMember(member, kind);
  if (entry == nullptr) return Error::NotAvailable;
  const ArgumentList list(*library_, arguments);
  nubo::CCallFrame frame(list.Objects(), result, ref_.subscript);
  return ref_.object->Invoke(entry->Body(kind), frame);
}

Error ValueRef::TryInvokeAt(std::span<const std::string> names, MemberKind kind,
                            std::string_view member, const Arguments& arguments,
                            nubo::CScriptNuboObject* result) const {
  // The place is a node of its own, which the path moves to the element at its end.
  const nubo::ValuePtr place =
      library_->New(static_cast<nubo::TypeCode>(abi::TreeTypeId::TreeNode), nullptr, 0);
  nubo::NamePath path{.target = place.get(), .names = names};
  const Error resolved =
      ref_.object->ResolveNamePath(path, nubo::PathStep::Resolve, kind == MemberKind::Setter);
  if (Failed(resolved)) return resolved;
  const Error used = ValueRef(*library_, {place.get()}).TryInvoke(kind, member, arguments, result);
  const Error finished = place->ResolveNamePath(path, nubo::PathStep::Finish, false);
  return Failed(used) ? used : finished;
}

void ValueRef::SetAt(std::span<const std::string> names, std::string_view property,
                     const Argument& value) const {
  ThrowIfFailed(property, TryInvokeAt(names, MemberKind::Setter, property, {value}, nullptr));
}

void ValueRef::CallInto(nubo::CScriptNuboObject* result, std::string_view method,
                        const Arguments& arguments) const {
  ThrowIfFailed(method, TryInvoke(MemberKind::Method, method, arguments, result));
}

Error ValueRef::TryCall(std::string_view method, const Arguments& arguments) const {
  return TryInvoke(MemberKind::Method, method, arguments, NewResult(0).get());
}

void ValueRef::Set(std::string_view property, const Argument& value) const {
  ThrowIfFailed(property, TryInvoke(MemberKind::Setter, property, {value}, nullptr));
}

void ValueRef::Write(const nubo::Element& element) const {
  ThrowIfFailed("write", ref_.object->WriteElement(element, ref_.subscript));
}

Error ValueRef::TryApply(nubo::OperatorWord op, const Argument& operand,
                         nubo::OperatorOptions* options) const {
  nubo::OperatorOptions defaults;
  const auto apply = [&](const nubo::ObjectRef& source) {
    return ref_.object->ApplyOperator(ref_.subscript, op, source,
                                      options != nullptr ? *options : defaults);
  };
  if (const auto* ref = std::get_if<nubo::ObjectRef>(&operand.Get())) return apply(*ref);
  const ArgumentList list(*library_, {&operand, 1});
  return apply({list.Objects().front()});
}

void ValueRef::Apply(nubo::OperatorWord op, const Argument& operand) const {
  ThrowIfFailed("operator", TryApply(op, operand));
}

bool ValueRef::Holds(nubo::OperatorWord comparison, const Argument& operand) const {
  nubo::OperatorOptions options;
  ThrowIfFailed("comparison", TryApply(comparison, operand, &options));
  return options.holds;
}

std::string ValueRef::Display() const {
  std::string text;
  ref_.object->GetDisplayString(text, -1);
  return text;
}

}  // namespace kavolt::core
