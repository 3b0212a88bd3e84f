// The values that a storage element holds: attributes, leaf texts and typed arrays.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/nubo/error.h"
#include "platform/xml/element.h"

namespace kavolt::nubo::storage {

using platform::xml::Element;

// Each is empty when the attribute is missing or its text is no such number.
std::optional<std::int32_t> IntAttribute(const Element& element, const char* name);
std::optional<double> DoubleAttribute(const Element& element, const char* name);
std::optional<std::string> StringAttribute(const Element& element, const char* name);

bool SetIntAttribute(const Element& element, const char* name, std::int32_t value);
bool SetDoubleAttribute(const Element& element, const char* name, double value);
bool SetStringAttribute(const Element& element, const char* name, std::string_view value);

std::optional<std::int32_t> NodeId(const Element& element);
// Writes nothing and answers false for a negative id when `skipNegative`.
bool SetNodeId(const Element& element, std::int32_t id, bool skipNegative);

// The text of a leaf. NeedsLeaf when the element has a child element, NotAllocated when there is
// no element.
Error ReadValueText(const Element& element, std::string& text);
Error WriteValueText(const Element& element, std::string_view text);

// A leaf's number: the text that a missing value is written as reads as that value again, any
// other text as the number it starts with, or 0.
double NumberFromText(std::string_view text);

// An empty placeholder reads as -1.
Error ReadInt(const Element& element, std::int32_t& value);
Error WriteInt(const Element& element, std::int32_t value);
Error ReadDouble(const Element& element, double& value);
Error WriteDouble(const Element& element, double value);

// The bytes of an array in memory order. Reading answers the number of elements, or 0 and leaves
// `values` alone unless the element holds a whole number of them.
bool WriteBytes(const Element& element, std::span<const std::uint8_t> bytes);

template <class T>
bool WriteTyped(const Element& element, std::span<const T> values) {
  return WriteBytes(element,
                    {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()});
}

template <class T>
std::int32_t ReadTyped(const Element& element, std::vector<T>& values) {
  const std::optional<std::vector<std::uint8_t>> bytes = element.ReadBinary();
  if (!bytes || bytes->empty() || bytes->size() % sizeof(T) != 0 ||
      !IsValidSize(static_cast<std::int64_t>(bytes->size() / sizeof(T)))) {
    return 0;
  }
  values.resize(bytes->size() / sizeof(T));
  std::memcpy(values.data(), bytes->data(), bytes->size());
  return static_cast<std::int32_t>(values.size());
}

}  // namespace kavolt::nubo::storage
