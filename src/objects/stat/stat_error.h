// The codes of the statistics object's error log.
#pragma once

#include <cstdint>

namespace kavolt::stat {

// The codes of the error log. A failure logs its cause first, and then the steps that it ends.
enum class StatError : std::int32_t {
  NameIndex = 101,
  EmptyName = 106,
  ElementIndex = 200,
  NoBaseName = 306,
  SingularMatrix = 509,
  PolynomialCurve = 600,
  ConfidenceBand = 602,
  PredictionBand = 603,
  PolynomialWeights = 604,
  BadOrder = 606,
  SolveFailed = 704,
  TooFewRows = 705,
  LineCurve = 800,
  LineDataUnbound = 801,
  LineDataEmpty = 802,
  LineWeights = 803,
  TooFewPoints = 804,
  ErrorBarTooSmall = 1003,
  DataUnbound = 1801,
  DataEmpty = 1802,
};

}  // namespace kavolt::stat
