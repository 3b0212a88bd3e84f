#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text.h"
#include "platform/variant.h"

namespace kavolt::platform {
namespace {

// The types that a result can have, from narrow to wide.
constexpr std::array kResultTypes = {VarType::UI1, VarType::I2, VarType::I4, VarType::R4,
                                     VarType::R8};

VarType ArithmeticType(VarType type) {
  switch (type) {
    case VarType::Empty:
    case VarType::Bool:
    case VarType::I1:
      return VarType::I2;
    case VarType::UI2:
      return VarType::I4;
    case VarType::UI4:
    case VarType::Bstr:
      return VarType::R8;
    default:
      return type;
  }
}

VarType ResultType(VarType a, VariantOperation operation, VarType b) {
  const auto rank = [](VarType type) { return std::ranges::find(kResultTypes, type); };
  const auto [narrow, wide] = std::ranges::minmax({ArithmeticType(a), ArithmeticType(b)}, {}, rank);
  // A float has too few digits for a 32-bit integer.
  if (wide == VarType::R4) return narrow == VarType::I4 ? VarType::R8 : wide;
  return operation == VariantOperation::Divide ? VarType::R8 : wide;
}

VarType Widen(VarType type) {
  if (type == VarType::UI1) return VarType::I2;
  return type == VarType::I2 ? VarType::I4 : VarType::R8;
}

std::optional<double> Apply(double a, VariantOperation operation, double b) {
  switch (operation) {
    case VariantOperation::Add:
      return a + b;
    case VariantOperation::Subtract:
      return a - b;
    case VariantOperation::Multiply:
      return a * b;
    case VariantOperation::Divide:
      if (b != 0) return a / b;
  }
  return std::nullopt;
}

// An empty variant beside a text counts as the empty text.
bool AreTexts(const Variant& a, const Variant& b) {
  const auto textual = [](const Variant& v) { return v.Is(VarType::Bstr) || v.Is(VarType::Empty); };
  return textual(a) && textual(b) && (a.Is(VarType::Bstr) || b.Is(VarType::Bstr));
}

std::partial_ordering CompareTexts(const std::string& a, const std::string& b) {
  const int folded = CompareNoCase(a, b);
  return folded != 0 ? folded <=> 0 : b <=> a;  // Small letters have the higher codes.
}

}  // namespace

std::optional<Variant> Calculate(const Variant& a, VariantOperation operation, const Variant& b) {
  const Variant left = a.Dereferenced();
  const Variant right = b.Dereferenced();
  if (left.Is(VarType::Null) || right.Is(VarType::Null)) return Variant::Null();
  if (operation == VariantOperation::Add && AreTexts(left, right)) {
    return Variant(*left.ToText() + *right.ToText());
  }

  const std::optional<double> x = left.To<double>();
  const std::optional<double> y = right.To<double>();
  const std::optional<double> result = x && y ? Apply(*x, operation, *y) : std::nullopt;
  if (!result) return std::nullopt;
  if (std::isinf(*result) && std::isfinite(*x) && std::isfinite(*y)) return std::nullopt;
  for (VarType type = ResultType(left.Type(), operation, right.Type());; type = Widen(type)) {
    if (auto fitted = Variant(*result).ChangeType(type)) return fitted;
  }
}

std::optional<std::partial_ordering> Compare(const Variant& a, const Variant& b) {
  const Variant left = a.Dereferenced();
  const Variant right = b.Dereferenced();
  if (left.Is(VarType::Null) || right.Is(VarType::Null)) return std::partial_ordering::unordered;
  if (AreTexts(left, right)) return CompareTexts(*left.ToText(), *right.ToText());

  const std::optional<double> x = left.To<double>();
  const std::optional<double> y = right.To<double>();
  if (left.Is(VarType::Bstr) && y) return std::partial_ordering::greater;
  if (right.Is(VarType::Bstr) && x) return std::partial_ordering::less;
  return x && y ? std::optional(*x <=> *y) : std::nullopt;
}

}  // namespace kavolt::platform
