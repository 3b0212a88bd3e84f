// Whole blocks of a series as plain memory, which works for local and bound series alike.
#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "value/element/variants.h"

namespace kavolt::value {

// T must have the size of the series' elements. Both end the calling method on failure.
template <class T>
std::vector<T> ReadSeries(const ObjectRef& series) {
  Variant raw;
  ByteTable table;
  Check(series.object->ExportRaw(raw, series.subscript));
  Check(VariantArrayToBytes(raw, table));
  std::vector<T> elements(table.bytes.size() / sizeof(T));
  if (!elements.empty())
    std::memcpy(elements.data(), table.bytes.data(), elements.size() * sizeof(T));
  return elements;
}

template <class T>
void WriteSeries(const ObjectRef& series, std::span<const T> elements) {
  Variant raw;
  Check(BytesToVariantArray(raw, elements.data(), static_cast<std::int32_t>(elements.size_bytes()),
                            1));
  Check(series.object->ImportRaw(raw, series.subscript));
}

}  // namespace kavolt::value
