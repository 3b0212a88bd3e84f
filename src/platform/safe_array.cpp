#include "platform/safe_array.h"

#include <algorithm>
#include <limits>

#include "platform/variant.h"

namespace kavolt::platform {
namespace {

constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

std::size_t NumberSize(VarType type) {
  std::size_t size = type == VarType::Bool ? sizeof(std::int16_t) : 0;
  VisitNumberType(type, [&](auto zero) { size = sizeof zero; });
  return size;
}

std::size_t StoredSize(VarType type) {
  if (type == VarType::Variant) return sizeof(Variant);
  return type == VarType::Bstr ? sizeof(std::string) : NumberSize(type);
}

}  // namespace

std::optional<SafeArray> SafeArray::Create(VarType type, std::vector<ArrayBound> bounds) {
  auto bytes = static_cast<std::int64_t>(StoredSize(type));
  if (bytes == 0 || bounds.empty()) return std::nullopt;
  for (const ArrayBound& bound : bounds) {
    const bool upperFits = bound.Upper() == std::int64_t{bound.lower} + bound.count - 1;
    bytes *= bound.count;
    if (bound.count < 0 || !upperFits || bytes > kMaxBytes) return std::nullopt;
  }
  return SafeArray(type, std::move(bounds));
}

std::optional<SafeArray> SafeArray::FromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) return std::nullopt;
  SafeArray array(VarType::UI1, {{.count = static_cast<std::int32_t>(bytes.size())}});
  std::ranges::copy(bytes, array.numbers_.begin());
  return array;
}

SafeArray::SafeArray(VarType type, std::vector<ArrayBound> bounds)
    : type_(type), bounds_(std::move(bounds)) {
  if (type == VarType::Variant) variants_.resize(Count());
  if (type == VarType::Bstr) texts_.resize(Count());
  numbers_.resize(Count() * ElementSize());
}

SafeArray::SafeArray(const SafeArray& other) = default;
SafeArray::SafeArray(SafeArray&& other) noexcept = default;
SafeArray& SafeArray::operator=(const SafeArray& other) = default;
SafeArray& SafeArray::operator=(SafeArray&& other) noexcept = default;
SafeArray::~SafeArray() = default;

std::size_t SafeArray::Count() const {
  std::size_t count = 1;
  for (const ArrayBound& bound : bounds_) count *= static_cast<std::size_t>(bound.count);
  return count;
}

std::size_t SafeArray::ElementSize() const { return NumberSize(type_); }

Variant SafeArray::At(std::size_t index) const {
  if (type_ == VarType::Variant) return variants_[index];
  if (type_ == VarType::Bstr) return Variant(texts_[index]);
  auto* address = const_cast<std::uint8_t*>(&numbers_[index * ElementSize()]);
  return Variant::Reference(type_, address).Dereferenced();
}

}  // namespace kavolt::platform
