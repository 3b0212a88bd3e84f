#include "platform/variant.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/text.h"

namespace kavolt::platform {
namespace {

constexpr double kTrue = -1;

std::optional<double> NumberInText(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const bool whole = error == std::errc{} && end == text.data() + text.size();
  return whole && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// The nearest number that the type can hold.
std::optional<double> FitInto(VarType type, double number) {
  if (type == VarType::Bool) return number != 0 ? kTrue : 0;
  std::optional<double> fitted;
  VisitNumberType(type, [&]<class T>(T) {
    using Limits = std::numeric_limits<T>;
    if constexpr (Limits::is_integer) {
      const double rounded = std::nearbyint(number);
      if (rounded >= Limits::min() && rounded <= Limits::max()) fitted = static_cast<T>(rounded);
    } else if (!std::isfinite(number) || std::abs(number) <= Limits::max()) {
      fitted = static_cast<T>(number);
    }
  });
  return fitted;
}

}  // namespace

Variant::Variant(SafeArray array)
    : type_(array.ElementType()), content_(OwnedArray(std::move(array))) {}

Variant::Variant(std::shared_ptr<DispatchObject> object)
    : type_(VarType::Dispatch), content_(std::move(object)) {}

Variant Variant::Null() { return {VarType::Null, 0.0}; }
Variant Variant::Bool(bool value) { return {VarType::Bool, value ? kTrue : 0}; }
Variant Variant::Error(std::int32_t code) { return {VarType::Error, static_cast<double>(code)}; }
Variant Variant::Reference(VarType type, void* target) { return {type, target}; }
Variant Variant::Reference(SafeArray* target) { return {target->ElementType(), target}; }

Variant::Variant(Variant&& other) noexcept
    : type_(std::exchange(other.type_, VarType::Empty)), content_(std::move(other.content_)) {
  other.content_ = 0.0;
}

Variant& Variant::operator=(Variant other) noexcept {
  type_ = other.type_;
  content_ = std::move(other.content_);
  return *this;
}

std::uint16_t Variant::TypeWord() const {
  auto word = static_cast<std::uint16_t>(type_);
  if (std::holds_alternative<OwnedArray>(content_)) word |= kVarArray;
  if (std::holds_alternative<void*>(content_)) word |= kVarByRef;
  if (std::holds_alternative<SafeArray*>(content_)) word |= kVarArray | kVarByRef;
  return word;
}

const SafeArray* Variant::Array() const {
  if (const auto* owned = std::get_if<OwnedArray>(&content_)) return owned->array.get();
  const auto* target = std::get_if<SafeArray*>(&content_);
  return target != nullptr ? *target : nullptr;
}

SafeArray* Variant::Array() { return const_cast<SafeArray*>(std::as_const(*this).Array()); }

DispatchObject* Variant::Object() const {
  const auto* object = std::get_if<std::shared_ptr<DispatchObject>>(&content_);
  return object != nullptr ? object->get() : nullptr;
}

Variant Variant::Dereferenced() const {
  if (const SafeArray* array = Array()) return Variant(*array);
  const auto* reference = std::get_if<void*>(&content_);
  if (reference == nullptr || *reference == nullptr) return *this;

  const void* target = *reference;
  if (type_ == VarType::Variant) {
    // One step only, so that references to references cannot run in a circle.
    const auto& inner = *static_cast<const Variant*>(target);
    const bool chained = inner.type_ == VarType::Variant && inner.Array() == nullptr;
    return chained ? *this : inner.Dereferenced();
  }
  if (type_ == VarType::Bstr) return Variant(*static_cast<const std::string*>(target));
  if (type_ == VarType::Bool) return Bool(*static_cast<const std::int16_t*>(target) != 0);
  Variant copy = *this;
  VisitNumberType(type_, [&]<class T>(T) { copy = Variant(*static_cast<const T*>(target)); });
  return copy;
}

std::optional<double> Variant::ToNumber(VarType type) const {
  if (IsReference() && Array() == nullptr) {
    const Variant target = Dereferenced();
    return target.IsReference() ? std::nullopt : target.ToNumber(type);
  }
  if (const std::string* text = Text()) {
    if (type == VarType::Bool && EqualsNoCase(*text, "true")) return kTrue;
    if (type == VarType::Bool && EqualsNoCase(*text, "false")) return 0;
    const std::optional<double> number = NumberInText(*text);
    return number ? FitInto(type, *number) : std::nullopt;
  }
  const double* number = std::get_if<double>(&content_);
  if (number == nullptr || type_ == VarType::Null || type_ == VarType::Error) return std::nullopt;
  return type == type_ ? *number : FitInto(type, *number);
}

std::optional<std::string> Variant::ToText() const {
  if (Array() != nullptr) return std::nullopt;
  if (IsReference()) {
    const Variant target = Dereferenced();
    return target.IsReference() ? std::nullopt : target.ToText();
  }
  if (const std::string* text = Text()) return *text;
  if (type_ == VarType::Empty) return "";
  const std::optional<double> number = To<double>();
  if (!number) return std::nullopt;
  return type_ == VarType::R4 ? fmt::to_string(static_cast<float>(*number))
                              : fmt::to_string(*number);
}

std::optional<Variant> Variant::ChangeType(VarType type) const {
  if (Is(type)) return *this;
  if (type == VarType::Bstr) {
    std::optional<std::string> text = ToText();
    return text ? std::optional(Variant(std::move(*text))) : std::nullopt;
  }
  const std::optional<double> number = ToNumber(type);
  return number ? std::optional(Variant(type, *number)) : std::nullopt;
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.TypeWord() != b.TypeWord()) return false;
  if (const double* number = std::get_if<double>(&a.content_)) {
    return *number == std::get<double>(b.content_);
  }
  if (const std::string* text = a.Text()) return *text == *b.Text();
  return a.Is(VarType::Dispatch) ? a.Object() == b.Object() : &a == &b;
}

}  // namespace kavolt::platform
