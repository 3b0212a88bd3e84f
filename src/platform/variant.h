// The value of any type that automation clients exchange.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/safe_array.h"
#include "platform/var_type.h"

namespace kavolt::platform {

// An object that a Variant can share with its other owners.
class DispatchObject {
 public:
  virtual ~DispatchObject() = default;
};

// Owns its text or array, and copies are deep. Texts are kept as the bytes they came in.
class Variant {
 public:
  Variant() = default;
  template <VarNumber T>
  explicit Variant(T number) : type_(kVarTypeOf<T>), content_(static_cast<double>(number)) {}
  explicit Variant(std::string text) : type_(VarType::Bstr), content_(std::move(text)) {}
  explicit Variant(SafeArray array);
  explicit Variant(std::shared_ptr<DispatchObject> object);

  static Variant Null();
  static Variant Bool(bool value);
  static Variant Error(std::int32_t code);

  // These own nothing: the target must outlive them. `target` points to the C++ type of `type`.
  static Variant Reference(VarType type, void* target);
  static Variant Reference(SafeArray* target);

  Variant(const Variant& other) = default;
  Variant(Variant&& other) noexcept;
  // By value, so that the source may be an element of the array that is being replaced.
  Variant& operator=(Variant other) noexcept;

  // For an array or a reference, the type of the elements or of the target.
  VarType Type() const { return type_; }
  std::uint16_t TypeWord() const;
  // True for a plain value of this type, which is neither an array nor a reference.
  bool Is(VarType type) const { return TypeWord() == static_cast<std::uint16_t>(type); }
  bool IsReference() const { return (TypeWord() & kVarByRef) != 0; }

  // The array, held or referred to; null if there is none.
  const SafeArray* Array() const;
  SafeArray* Array();
  // Null unless the variant is of that type itself.
  const std::string* Text() const { return std::get_if<std::string>(&content_); }
  DispatchObject* Object() const;

  // A copy that owns its value. Where a reference leads nowhere, the copy is a reference still.
  Variant Dereferenced() const;

  // Conversions follow references, read and write numbers as text, take Empty for zero or the empty
  // text and true for -1, round half to even, and fail when the value does not fit.
  std::optional<Variant> ChangeType(VarType type) const;
  std::optional<std::string> ToText() const;
  template <VarNumber T>
  std::optional<T> To() const {
    const std::optional<double> number = ToNumber(kVarTypeOf<T>);
    return number ? std::optional(static_cast<T>(*number)) : std::nullopt;
  }

  // Equal in type and in value. Arrays and references equal nothing but themselves.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  // Keeps the array out of line, so that an array of variants stays small.
  struct OwnedArray {
    explicit OwnedArray(SafeArray from) : array(std::make_unique<SafeArray>(std::move(from))) {}
    OwnedArray(const OwnedArray& other) : OwnedArray(*other.array) {}
    OwnedArray(OwnedArray&&) = default;
    OwnedArray& operator=(OwnedArray&&) = default;
    std::unique_ptr<SafeArray> array;
  };

  // A double holds every number of every type exactly.
  using Content = std::variant<double, std::string, OwnedArray, std::shared_ptr<DispatchObject>,
                               void*, SafeArray*>;

  Variant(VarType type, Content content) : type_(type), content_(std::move(content)) {}
  std::optional<double> ToNumber(VarType type) const;

  VarType type_ = VarType::Empty;
  Content content_;
};

enum class VariantOperation { Add, Subtract, Multiply, Divide };

// The result has the wider of the two types, or a wider one still if it would not fit. Null
// propagates, and adding two texts joins them. Division by zero and overflow fail.
std::optional<Variant> Calculate(const Variant& a, VariantOperation operation, const Variant& b);

// Numbers compare by value and come before texts; texts compare as in a dictionary, small letters
// before capitals where nothing else differs; Null is unordered. Other types fail.
std::optional<std::partial_ordering> Compare(const Variant& a, const Variant& b);

}  // namespace kavolt::platform
