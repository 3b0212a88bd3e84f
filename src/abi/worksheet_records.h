// The records of the requests about worksheets, layers and storage frames.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

// As the script function exist() gives them.
enum class WindowKind : std::int32_t { None = 0, Worksheet = 2, Graph = 3, Matrix = 5 };

// As the script member wks.colN.type gives them.
enum class ColumnRole : std::int32_t { Y = 1, YError = 3, X = 4, XError = 7 };

// The script member wks.sel is at least this while whole columns are selected.
inline constexpr int kColumnsSelected = 3;

// Times and dates are numbers of days.
enum class ColumnType : std::int32_t {
  Numeric = 0,
  Text = 1,
  Time = 2,
  Date = 3,
  Mixed = 9,  // numbers and texts
};

struct NewColumn {
  std::int32_t index = 0;      // 0 appends
  const char* name = nullptr;  // null or empty for the next free letters
  const char* label = nullptr;
  ColumnType type = ColumnType::Numeric;
};

struct ColumnText {
  std::int32_t column = 0;
  const char* text = nullptr;
};

struct ColumnNameQuery {
  std::int32_t column = 0;
  char* buffer = nullptr;
};

struct ColumnTypeSetting {
  std::int32_t count = 1;  // of columns, from `column` on
  std::int32_t column = 0;
  ColumnType type = ColumnType::Numeric;
};

struct ColumnTypeQuery {
  ColumnType type = ColumnType::Text;
  std::int32_t column = 0;
};

// For the first `count` columns, in the row after the longest column.
struct RowValues {
  std::int32_t count = 0;
  const double* values = nullptr;
};

struct LayerQuery {
  static constexpr std::int16_t kAnyKind = -1;
  Word value = 0;  // OpenLayer: the layer's number in its window; else the owning layer
  std::int16_t kind = kAnyKind;
};

struct FrameText {
  LayerHandle frame = LayerHandle::None;
  const char* text = nullptr;
};

struct FrameBuffer {
  LayerHandle frame = LayerHandle::None;
  char* buffer = nullptr;  // filled if the text and its terminator fit; else the read is refused
  std::size_t capacity = 0;
  std::size_t length = 0;  // set to the length of the stored text in either case
};

}  // namespace kavolt::abi
