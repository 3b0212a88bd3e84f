#include "framework/nubo/storage/element_values.h"

#include <cmath>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/storage_names.h"
#include "platform/text.h"
#include "platform/variant.h"

namespace kavolt::nubo::storage {
namespace {

// Attributes are read as a number is read from a text variant: blanks round it aside, rounded to
// the nearest integer, and refused when it does not fit.
template <class T>
std::optional<T> NumberAttribute(const Element& element, const char* name) {
  const std::optional<std::string_view> text = element.Attribute(name);
  if (!text) return std::nullopt;
  return platform::Variant(std::string(*text)).To<T>();
}

// The stored text of a number. A number texts cannot hold, infinite or not a number, is kept as
// missing, which is what the script language makes of it anyway, rather than read back as 0.
std::string StoredNumber(double value) {
  return std::isfinite(value) ? coreutil::FormatNumber(value) : std::string(coreutil::kMissingText);
}

}  // namespace

std::optional<std::int32_t> IntAttribute(const Element& element, const char* name) {
  return NumberAttribute<std::int32_t>(element, name);
}

std::optional<double> DoubleAttribute(const Element& element, const char* name) {
  if (element.Attribute(name) == coreutil::kMissingText) return kMissingValue;
  return NumberAttribute<double>(element, name);
}

std::optional<std::string> StringAttribute(const Element& element, const char* name) {
  const std::optional<std::string_view> text = element.Attribute(name);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

bool SetIntAttribute(const Element& element, const char* name, std::int32_t value) {
  return element.SetAttribute(name, std::to_string(value));
}

bool SetDoubleAttribute(const Element& element, const char* name, double value) {
  return element.SetAttribute(name, StoredNumber(value));
}

bool SetStringAttribute(const Element& element, const char* name, std::string_view value) {
  return element.SetAttribute(name, value);
}

std::optional<std::int32_t> NodeId(const Element& element) {
  return IntAttribute(element, kNodeIdAttribute);
}

bool SetNodeId(const Element& element, std::int32_t id, bool skipNegative) {
  if (id < 0 && skipNegative) return false;
  return SetIntAttribute(element, kNodeIdAttribute, id);
}

Error ReadValueText(const Element& element, std::string& text) {
  if (!element) return Error::NotAllocated;
  if (element.HasChildElement()) return Error::NeedsLeaf;
  text = element.Text();
  return Error::None;
}

Error WriteValueText(const Element& element, std::string_view text) {
  if (!element) return Error::NotAllocated;
  if (element.HasChildElement()) return Error::NeedsLeaf;
  return element.SetText(text) ? Error::None : Error::Refused;
}

double NumberFromText(std::string_view text) {
  return platform::Trim(text) == coreutil::kMissingText ? kMissingValue
                                                        : coreutil::LeadingNumber(text);
}

Error ReadInt(const Element& element, std::int32_t& value) {
  if (IsMarked(element, true)) {
    value = -1;
    return Error::None;
  }
  std::string text;
  const Error error = ReadValueText(element, text);
  if (!Failed(error)) value = coreutil::LeadingInteger(text);
  return error;
}

Error WriteInt(const Element& element, std::int32_t value) {
  return WriteValueText(element, std::to_string(value));
}

Error ReadDouble(const Element& element, double& value) {
  std::string text;
  const Error error = ReadValueText(element, text);
  if (!Failed(error)) value = NumberFromText(text);
  return error;
}

Error WriteDouble(const Element& element, double value) {
  return WriteValueText(element, StoredNumber(value));
}

bool WriteBytes(const Element& element, std::span<const std::uint8_t> bytes) {
  return element.WriteBinary(bytes);
}

}  // namespace kavolt::nubo::storage
