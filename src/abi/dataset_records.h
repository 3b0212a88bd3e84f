// The records of the requests about datasets and their cells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavolt::abi {

// Components cut a dataset's name to this many characters before they look it up.
inline constexpr std::size_t kMaxDatasetName = 24;

// The mode of Request::ListDatasets that lists all the datasets of the project.
inline constexpr std::int32_t kAllDatasets = 1;

// The rows first, ..., end - 1.
struct RowRange {
  std::int32_t first = 0;
  std::int32_t end = 0;

  constexpr std::int32_t Count() const { return end - first; }
  constexpr bool Contains(std::int32_t row) const { return row >= first && row < end; }
  friend constexpr bool operator==(RowRange, RowRange) = default;
};

// The rows that both have; never fewer than none.
constexpr RowRange Intersect(RowRange a, RowRange b) {
  const std::int32_t first = std::max(a.first, b.first);
  return {first, std::max(first, std::min(a.end, b.end))};
}

// Filled by the requests that find a dataset: both ranges become the used rows.
struct Binding {
  std::int32_t first = 0;
  std::int32_t end = 0;
  RowRange data;
};

struct ColumnBinding {
  const char* column = nullptr;
  Binding binding;
};

// How a binding wants a new range treated: a format 0 to 4, with kRangeFormatOption or without.
inline constexpr std::int32_t kDefaultRangeFormat = 3;
inline constexpr std::int32_t kRangeFormatOption = 0x1000;

// The flags word that stands for a format; none for an unknown format.
constexpr std::optional<std::int32_t> RangeFlags(std::int32_t format) {
  constexpr std::int32_t kFlags[] = {0x8000, 0x8001, 0x8005, 0x8002, 0x8009};
  constexpr std::int32_t kOptionFlag = 0x10;
  const std::int32_t plain = format & ~kRangeFormatOption;
  if (plain < 0 || plain > 4) return std::nullopt;
  return kFlags[plain] | (plain == format ? 0 : kOptionFlag);
}

struct RangeSetting {
  RowRange rows;
  std::int32_t flags = 0;  // see RangeFlags
};

// Row i lies at x = start + i * step.
struct ImplicitX {
  double start = 1;
  double step = 1;
};

// Whether a component works on the values themselves or on their places along the axes.
enum class ScaleMode : std::int32_t { Plain = 0, Apparent = 6 };

struct CellValue {
  std::int32_t row = 0;
  double value = 0;
};

// The numbers of `count` consecutive rows from `first`.
struct CellRun {
  std::int32_t first = 0;
  std::int32_t count = 0;
  const double* values = nullptr;
};

struct CellPoint {
  std::int32_t row = 0;
  double y = 0;
  double x = 0;
};

struct CellText {
  std::int32_t row = 0;
  const char* text = nullptr;
};

struct CellTextBuffer {
  std::int32_t row = 0;
  char* buffer = nullptr;
};

struct RowPair {
  std::int32_t a = 0;
  std::int32_t b = 0;
};

// What the cells of a dataset hold. Double, Mixed, Text and Complex cells can be missing.
enum class CellKind : std::int16_t {
  Double = 0,
  Float = 1,
  Short = 2,
  Int = 3,
  Char = 4,
  Text = 5,
  Mixed = 6,
  Byte = 7,
  UShort = 8,
  UInt = 9,
  Complex = 10,
};

struct TemporaryOptions {
  static constexpr std::int32_t kSizeFlag = 0x10000000;
  std::int32_t rows = 0;  // with kSizeFlag or without
  CellKind kind = CellKind::Double;
};

// A Mixed or Text cell: a header byte, a spare byte and an unaligned double. Its text, if it has
// one, is kept by the core.
struct HeaderCell {
  static constexpr int kSize = 10;
  static constexpr int kValueOffset = 2;
  static constexpr std::uint8_t kContentMask = 0x0F;
  static constexpr std::uint8_t kNumber = 0;
  static constexpr std::uint8_t kText = 1;
};

// Describes the cells that LendStorage lends. They are the dataset's own, so whoever keeps the
// address asks again once the loan is stale.
struct Storage {
  std::int32_t count = 0;  // cells at the address, used or not
  std::int16_t cellSize = 0;
  CellKind kind = CellKind::Double;
  const std::uint8_t* mask = nullptr;  // null, or a byte a cell: non-zero hides the row

  // The counter lives as long as the core. It moves on when the cells move, when their count or
  // kind, the used rows or the mask change, and when the dataset is deleted.
  const std::uint64_t* currentRevision = nullptr;
  std::uint64_t revision = 0;

  bool IsStale() const { return currentRevision == nullptr || *currentRevision != revision; }
};

}  // namespace kavolt::abi
