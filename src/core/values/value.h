// The typed way to work with values, so that nobody has to fill a call frame by hand:
//
//   Value series = library.Create(type::kLocalSeries | type::kDouble);
//   series.Call("Append", {2.5});
//   series[0].Apply(OpCode::Multiply, 2);
//   double first = series[0].Read<double>();
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/nubo/value.h"

namespace kavolt::core {

class ValueLibrary;
class ValueRef;

class ValueError : public std::runtime_error {
 public:
  ValueError(std::string_view operation, nubo::Error code);

  nubo::Error Code() const { return code_; }

 private:
  nubo::Error code_;
};

// An argument or operand. A number becomes a variable of its own type and a text a pointer to char,
// both for the time of the call; a value is passed by reference.
class Argument {
 public:
  using Content = std::variant<nubo::ObjectRef, nubo::Element, std::string>;

  Argument() = default;  // none
  template <class T>
  requires(!std::is_same_v<T, Argument> &&
           std::is_constructible_v<nubo::Element, std::in_place_type_t<T>, T>) Argument(T element)
      : content_(nubo::Element(std::in_place_type<T>, element)) {}
  Argument(char character) : Argument(static_cast<std::int8_t>(character)) {}
  Argument(const char* text) : content_(std::string(text)) {}
  Argument(std::string text) : content_(std::move(text)) {}
  Argument(nubo::CScriptNuboObject& object) : content_(nubo::ObjectRef{&object}) {}
  Argument(const ValueRef& value);

  const Content& Get() const { return content_; }

 private:
  Content content_;
};

using Arguments = std::vector<Argument>;

// A value, which it does not own, or a part of one. The operations throw ValueError; those named
// Try answer the code instead.
class ValueRef {
 public:
  ValueRef(ValueLibrary& library, const nubo::ObjectRef& ref) : library_(&library), ref_(ref) {}

  const nubo::ObjectRef& Ref() const { return ref_; }
  nubo::CScriptNuboObject& operator*() const { return *ref_.object; }
  nubo::CScriptNuboObject* operator->() const { return ref_.object; }

  ValueRef operator[](std::int32_t index) const;

  // A Result is an int, an unsigned int, a float, a double, a Complex or a std::string.
  template <class Result = std::int32_t>
  Result Call(std::string_view method, const Arguments& arguments = {}) const {
    return Fetch<Result>(nubo::MemberKind::Method, method, arguments);
  }

  // For a result of any other kind, and for none.
  void CallInto(nubo::CScriptNuboObject* result, std::string_view method,
                const Arguments& arguments = {}) const;

  // The result, if any, is taken as an int and dropped.
  nubo::Error TryCall(std::string_view method, const Arguments& arguments = {}) const;

  template <class Result>
  Result Get(std::string_view property) const {
    return Fetch<Result>(nubo::MemberKind::Getter, property, {});
  }

  void Set(std::string_view property, const Argument& value) const;

  // Any use of any member. One that the value does not have is NotAvailable.
  nubo::Error TryInvoke(nubo::MemberKind kind, std::string_view member, const Arguments& arguments,
                        nubo::CScriptNuboObject* result) const;

  // value.a.b.member, with `names` a and b: the member of the place that the names lead to. A
  // store makes the places that are missing; they go again if nothing was stored there.
  nubo::Error TryInvokeAt(std::span<const std::string> names, nubo::MemberKind kind,
                          std::string_view member, const Arguments& arguments,
                          nubo::CScriptNuboObject* result) const;

  template <class Result>
  Result GetAt(std::span<const std::string> names, std::string_view property) const {
    const nubo::ValuePtr slot = NewResult(Result{});
    ThrowIfFailed(property, TryInvokeAt(names, nubo::MemberKind::Getter, property, {}, slot.get()));
    return ValueRef(*library_, {slot.get()}).Read<Result>();
  }

  void SetAt(std::span<const std::string> names, std::string_view property,
             const Argument& value) const;

  // T is an element type, or std::string for the element's text.
  template <class T>
  T Read() const {
    T value{};
    if constexpr (std::same_as<T, std::string>) {
      ThrowIfFailed("read", ref_.object->FormatElement(value, ref_.subscript));
    } else {
      ThrowIfFailed("read", ref_.object->GetElement(value, ref_.subscript));
    }
    return value;
  }

  void Write(const nubo::Element& element) const;

  void Assign(const Argument& source) const { Apply(nubo::OpCode::Assign, source); }
  void Apply(nubo::OperatorWord op, const Argument& operand = {}) const;
  bool Holds(nubo::OperatorWord comparison, const Argument& operand) const;
  nubo::Error TryApply(nubo::OperatorWord op, const Argument& operand = {},
                       nubo::OperatorOptions* options = nullptr) const;

  // What a debugger would show for the whole value.
  std::string Display() const;

 private:
  static void ThrowIfFailed(std::string_view operation, nubo::Error error);

  template <class Result>
  Result Fetch(nubo::MemberKind kind, std::string_view member, const Arguments& arguments) const {
    const nubo::ValuePtr slot = NewResult(Result{});
    ThrowIfFailed(member, TryInvoke(kind, member, arguments, slot.get()));
    return ValueRef(*library_, {slot.get()}).Read<Result>();
  }

  nubo::ValuePtr NewResult(const Argument& zero) const;

  ValueLibrary* library_;
  nubo::ObjectRef ref_;
};

// Owns its value, and must end before the library does.
class Value : public ValueRef {
 public:
  Value(ValueLibrary& library, nubo::ValuePtr object)
      : ValueRef(library, {object.get()}), object_(std::move(object)) {}

 private:
  nubo::ValuePtr object_;
};

}  // namespace kavolt::core
