// The tests and intervals that the statistics share.
#pragma once

#include "coreutil/distributions.h"
#include "objects/stat/real.h"

namespace kavolt::stat {

// Takes the place of a mean square or a standard error of zero, so that a test can divide by it.
inline constexpr Real kTinyDivisor = 1e-20;

inline Real OrTiny(Real value) { return value > 0 ? value : kTinyDivisor; }

// The t whose interval from -t to t holds the given share.
inline Real TwoSidedT(double level, int degrees) {
  return FromCell(coreutil::StudentQuantile(ToCell((FromCell(level) + 1) / 2), degrees));
}

// The probability of an F at least this large.
inline Real FisherTail(Real f, int numeratorDegrees, int denominatorDegrees) {
  if (!(f >= 0) || numeratorDegrees < 1 || denominatorDegrees < 1) return kUndefined;
  const Real x = denominatorDegrees / (denominatorDegrees + f * numeratorDegrees);
  return FromCell(
      coreutil::IncompleteBeta(ToCell(x), denominatorDegrees / 2.0, numeratorDegrees / 2.0));
}

// The probability of a t at least this far from zero.
inline Real StudentTails(Real t, int degrees) { return FisherTail(t * t, 1, degrees); }

inline Real AdjustedCod(Real cod, int count, int residualDegrees) {
  return residualDegrees > 0 ? 1 - Real(count - 1) / residualDegrees * (1 - cod) : kUndefined;
}

}  // namespace kavolt::stat
