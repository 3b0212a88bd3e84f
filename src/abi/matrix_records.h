// The records of the requests about the core's matrices. A matrix keeps its cells, row by row, in
// the dataset that has its name.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

struct MatrixSize {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

// The cells keep their sequence, not their rows and columns, and new ones are zero.
struct MatrixSizeSetting {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
};

// The x of the first and the last column, and the y of the first and the last row.
struct MatrixCoordinates {
  double xFrom = 0;
  double yFrom = 0;
  double xTo = 0;
  double yTo = 0;

  friend bool operator==(const MatrixCoordinates&, const MatrixCoordinates&) = default;
};

// The range of values that a picture of the matrix spans.
struct MatrixRange {
  // The request's argument: an axis, of which this core has only 0, and these flags.
  static constexpr int kAxisShift = 16;
  static constexpr Word kWrite = 0x1;
  static constexpr Word kRedraw = 0x2;

  double from = 0;
  double to = 0;
};

}  // namespace kavolt::abi
