// LR, the linear regression y = A + B x of the statistics object, free, through the origin or with
// a given slope, with the sums it is computed from and the line it writes.
#pragma once

#include "objects/stat/line_sums.h"
#include "objects/stat/regression.h"

namespace kavolt::stat {

// LR fits y = A + B x: freely, through the origin with LR(z), or with the slope B given with LR(b).
class StatLR : public Regression {
 public:
  explicit StatLR(StatProperties& owner);

  bool ParseArguments(std::string_view text, nu::NuDLL& owner) override;

  // Weighted. xx, yy and xy are taken about the means, the raw ones about zero.
  struct Sums {
    explicit Sums(const Points& points);

    Real RawXX() const { return xx + weight * xMean * xMean; }
    Real RawYY() const { return yy + weight * yMean * yMean; }
    Real RawXY() const { return xy + weight * xMean * yMean; }

    int count;
    Real weight = 0, xMean = 0, yMean = 0, xx = 0, yy = 0, xy = 0;
    std::optional<LineMoments> paired;  // the same, to more digits, where they were so taken
  };

  // Passes through (x, y).
  struct Line {
    Real x, y, slope;

    Real At(Real at) const { return y + slope * (at - x); }
  };

 private:
  enum class Mode { Ordinary, ThroughOrigin, GivenSlope };

  bool Compute() override;

  int ParameterCount() const { return mode_ == Mode::Ordinary ? 2 : 1; }
  void ClearResults();
  Line Estimate(const Sums& sums) const;
  bool WriteResiduals(const Points& points, const Line& line) const;
  void StoreDeterminedLine(const Line& line);
  static Real ResidualSquares(const Points& points, const Sums& sums, const Line& line);
  bool StoreAnalysis(const Points& points, const Sums& sums, const Line& line);
  void StorePerfectFit(const Line& line);
  void StoreErrors(const Sums& sums);
  void StoreTests(const Sums& sums, const Line& line);

  Mode mode_ = Mode::Ordinary;
  nu::NuString modeArgument_;
  Result slope_, slopeError_, slopeP_;
};

}  // namespace kavolt::stat
