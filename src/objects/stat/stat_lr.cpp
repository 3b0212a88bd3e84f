#include "objects/stat/stat_lr.h"

#include <algorithm>
#include <tuple>

#include "objects/stat/significance.h"

namespace kavolt::stat {

namespace {

// Without error bars every weight is 1, and a product with it is exact, so leaving it out changes
// no digit; it only spares the work.
template <bool kWeighted>
Real WeightOf(const Points& points, int i) {
  if constexpr (kWeighted) {
    return points.Weight(i);
  } else {
    return 1;
  }
}

// The sums take one pass through memory, a block at a time. A block is small enough to stay in
// the cache and is summed twice: first from the first point, so that equal values have exactly
// their own mean, then about the block's mean. The blocks then merge, each moving the running
// means and sums by the distance between its mean and theirs (Chan, Golub and LeVeque). The means
// are kept as distances from the first point, which hold as many digits of the spread as the sums
// do however far the data lie from zero. Up to one block this is the plain two-pass algorithm, to
// the last bit.
constexpr int kBlock = 4096;

struct Moments {
  Real weight = 0, x = 0, y = 0;  // the means as distances from the first point
  Real xx = 0, yy = 0, xy = 0;
};

template <bool kWeighted>
Moments SumBlock(const Points& points, int begin, int end) {
  const auto x = points.Xs(), y = points.Ys();
  const Real x0 = x[0], y0 = y[0];
  Real w = 0, wx = 0, wy = 0;
  for (int i = begin; i < end; ++i) {
    const Real each = WeightOf<kWeighted>(points, i);
    w += each;
    wx += each * (x[i] - x0);
    wy += each * (y[i] - y0);
  }
  Moments block{.weight = w, .x = wx / w, .y = wy / w};
  const Real xBar = x0 + block.x, yBar = y0 + block.y;
  for (int i = begin; i < end; ++i) {
    const Real each = WeightOf<kWeighted>(points, i), dx = x[i] - xBar, dy = y[i] - yBar;
    block.xx += each * dx * dx;
    block.yy += each * dy * dy;
    block.xy += each * dx * dy;
  }
  return block;
}

void Merge(Moments& sums, const Moments& block) {
  const Real weight = sums.weight + block.weight;
  const Real dx = block.x - sums.x, dy = block.y - sums.y;
  const Real share = block.weight / weight, spread = sums.weight * share;
  sums.x += dx * share;
  sums.y += dy * share;
  sums.xx += block.xx + dx * dx * spread;
  sums.yy += block.yy + dy * dy * spread;
  sums.xy += block.xy + dx * dy * spread;
  sums.weight = weight;
}

template <bool kWeighted>
void AddUp(const Points& points, StatLR::Sums& sums) {
  Moments total;
  for (int begin = 0; begin < points.Count(); begin += kBlock) {
    const Moments block =
        SumBlock<kWeighted>(points, begin, std::min(begin + kBlock, points.Count()));
    begin == 0 ? void(total = block) : Merge(total, block);
  }
  std::tie(sums.weight, sums.xx, sums.yy, sums.xy) =
      std::tie(total.weight, total.xx, total.yy, total.xy);
  sums.xMean = points.Xs()[0] + total.x;
  sums.yMean = points.Ys()[0] + total.y;
}

template <bool kWeighted>
Real AddResidualSquares(const Points& points, const StatLR::Line& line) {
  const auto x = points.Xs(), y = points.Ys();
  Real squares = 0;
  for (int i = 0; i < points.Count(); ++i) {
    squares += WeightOf<kWeighted>(points, i) * Square(y[i] - line.At(x[i]));
  }
  return squares;
}

}  // namespace

// Without error bars the sums are carried in pairs of doubles, which hold more digits than long
// double and run in the vector units. Weights and values beyond the pairs' range take long double.
StatLR::Sums::Sums(const Points& points) : count(points.Count()) {
  if (!points.sigma.empty()) {
    AddUp<true>(points, *this);
    return;
  }
  paired = SumLine(points.Xs().data(), points.Ys().data(), count);
  if (!paired) {
    AddUp<false>(points, *this);
    return;
  }
  weight = count;
  xMean = paired->xMean.Value();
  yMean = paired->yMean.Value();
  xx = paired->xx.Value();
  yy = paired->yy.Value();
  xy = paired->xy.Value();
}

StatLR::StatLR(StatProperties& owner) : Regression(owner) {
  DeclareArguments({&modeArgument_});
  DeclareSubMembers({{&intercept_, "A"},
                     {&slope_, "B"},
                     {&interceptError_, "ASE"},
                     {&slopeError_, "BSE"},
                     {&t_, "T"},
                     {&interceptP_, "AP"},
                     {&slopeP_, "BP"}});
}

bool StatLR::ParseArguments(std::string_view text, nu::NuDLL& owner) {
  if (!Regression::ParseArguments(text, owner)) return false;
  if (!modeArgument_.IsSet()) {
    mode_ = Mode::Ordinary;
  } else if (modeArgument_.Text() == "Z") {
    mode_ = Mode::ThroughOrigin;
  } else if (modeArgument_.Text() == "B" && !IsMissing(slope_.Value())) {
    mode_ = Mode::GivenSlope;
  } else {
    LogError(nu::NuError::BadArgument, "the argument is z, or b with the slope given in B");
    return false;
  }
  return true;
}

bool StatLR::Compute() {
  ClearResults();
  const auto points = LoadPoints({.unbound = StatError::LineDataUnbound,
                                  .empty = StatError::LineDataEmpty,
                                  .badWeight = StatError::LineWeights,
                                  .takesNegativeErrors = true,
                                  .readsInPlace = true});
  if (!points) return false;
  stat_.nPts.SetValue(points->Count());
  if (points->Count() < ParameterCount()) return Fail(StatError::TooFewPoints, "too few points");

  const Sums sums(*points);
  stat_.xMean.Store(sums.xMean);
  stat_.yMean.Store(sums.yMean);
  const Line line = Estimate(sums);
  intercept_.Store(mode_ == Mode::ThroughOrigin && sums.count == 1 ? 0 : line.At(0));
  slope_.Store(line.slope);

  if (sums.count == ParameterCount()) {
    StoreDeterminedLine(line);
  } else if (!StoreAnalysis(*points, sums, line)) {
    return false;
  }
  // With the slope given, the curve is only as uncertain as its intercept, the same at every x.
  const auto leverageAt = [&](Real x) {
    switch (mode_) {
      case Mode::ThroughOrigin:
        return x * x / stat_.sxx.Load();
      case Mode::GivenSlope:
        return 1 / sums.weight;
      case Mode::Ordinary:
        break;
    }
    return 1 / sums.weight + Square(x - sums.xMean) / stat_.sxx.Load();
  };
  return WriteResiduals(*points, line) &&
         WriteCurves({[&](Real x) { return line.At(x); }, leverageAt}, StatError::LineCurve);
}

void StatLR::ClearResults() {
  stat_.ClearResults();
  for (Result* result :
       {&intercept_, &interceptError_, &interceptP_, &slopeError_, &slopeP_, &t_}) {
    result->Store(kUndefined);
  }
  if (mode_ != Mode::GivenSlope) slope_.Store(kUndefined);
}

// The slope is undefined where the x values cannot determine it.
StatLR::Line StatLR::Estimate(const Sums& sums) const {
  switch (mode_) {
    case Mode::ThroughOrigin:
      return {0, 0, sums.RawXX() > 0 ? sums.RawXY() / sums.RawXX() : kUndefined};
    case Mode::GivenSlope:
      return {sums.xMean, sums.yMean, slope_.Load()};
    default:
      return {sums.xMean, sums.yMean, sums.xx > 0 ? sums.xy / sums.xx : kUndefined};
  }
}

bool StatLR::WriteResiduals(const Points& points, const Line& line) const {
  nu::NuResultData target(stat_.resData.Text());
  const auto x = points.Xs(), y = points.Ys();
  const auto residualAt = [&](int i) { return ToCell(y[i] - line.At(x[i])); };
  if (!Regression::WriteResiduals(target, points, residualAt)) return false;
  target.SetRange(dataRows_);
  return true;
}

// There are just enough points to draw the line, and none to judge it by.
void StatLR::StoreDeterminedLine(const Line& line) {
  if (std::isnan(line.slope)) {
    nu::Host().PrintLine(mode_ == Mode::Ordinary ? "Two points have the same x values."
                                                 : "sum of x values is zero!");
    return;
  }
  const int sign = (line.slope > 0) - (line.slope < 0);
  stat_.r.Store(sign);
  stat_.cod.Store(sign * sign);
  stat_.adRsq.Store(sign * sign);
}

// A line through the means passes through them to all the digits that the sums hold: rounded to
// long double, the means would move it by more than the scatter of data far from zero.
Real StatLR::ResidualSquares(const Points& points, const Sums& sums, const Line& line) {
  std::optional<PairedDouble> paired;
  if (sums.paired) {
    const auto digitsOf = [](Real value, Real mean, PairedDouble pairedMean) {
      return value == mean ? pairedMean : FromLong(value);
    };
    paired =
        SumResidualSquares(points.Xs().data(), points.Ys().data(), points.Count(),
                           digitsOf(line.x, sums.xMean, sums.paired->xMean),
                           digitsOf(line.y, sums.yMean, sums.paired->yMean), FromLong(line.slope));
  }
  const Real squares = paired                 ? paired->Value()
                       : points.sigma.empty() ? AddResidualSquares<false>(points, line)
                                              : AddResidualSquares<true>(points, line);
  return WithoutRounding(squares, sums.RawYY());
}

bool StatLR::StoreAnalysis(const Points& points, const Sums& sums, const Line& line) {
  const int degrees = sums.count - ParameterCount();
  stat_.SetDegrees(1, degrees, degrees + 1);
  if (std::isnan(line.slope)) {
    nu::Host().PrintLine(mode_ == Mode::Ordinary ? "The X coordinates have the same value!"
                                                 : "sum of X value squares is zero!");
    return Fail(StatError::TooFewPoints, "the x values do not determine a slope");
  }

  const Real residualSquares = ResidualSquares(points, sums, line);
  const Real totalSquares = mode_ == Mode::ThroughOrigin ? sums.RawYY() : sums.yy;
  Real explained = totalSquares - residualSquares;
  if (mode_ != Mode::GivenSlope) explained = std::max<Real>(explained, 0);

  stat_.sxx.Store(mode_ == Mode::Ordinary ? sums.xx : sums.RawXX());
  stat_.wTotal.Store(sums.weight);
  stat_.sse.Store(residualSquares);
  stat_.ssto.Store(totalSquares);
  stat_.ssr.Store(explained);
  stat_.msr.Store(explained);
  stat_.mse.Store(residualSquares / degrees);
  stat_.sd.Store(std::sqrt(residualSquares / degrees));
  t_.Store(TwoSidedT(stat_.confLevel.Value(), degrees));
  if (residualSquares == 0) {
    StorePerfectFit(line);
    return true;
  }
  StoreErrors(sums);
  // Through the origin the tests take the sums about zero, which never vanish here.
  if (mode_ != Mode::ThroughOrigin && (sums.xx == 0 || sums.yy == 0)) {
    return Fail(StatError::TooFewPoints, "the points do not differ in both x and y");
  }
  StoreTests(sums, line);
  return true;
}

void StatLR::StorePerfectFit(const Line& line) {
  interceptError_.Store(0);
  slopeError_.Store(0);
  stat_.r.Store(line.slope != 0 ? std::copysign(Real{1}, line.slope) : kUndefined);
  stat_.cod.Store(line.slope != 0);
}

void StatLR::StoreErrors(const Sums& sums) {
  const Real scale = stat_.chiSqrErr.Value() != 0 ? stat_.sd.Load() : 1;
  switch (mode_) {
    case Mode::ThroughOrigin:
      return slopeError_.Store(scale / std::sqrt(sums.RawXX()));
    case Mode::GivenSlope:
      return interceptError_.Store(scale / std::sqrt(sums.weight));
    case Mode::Ordinary:
      interceptError_.Store(scale * std::sqrt(1 / sums.weight + Square(sums.xMean) / sums.xx));
      return slopeError_.Store(scale / std::sqrt(sums.xx));
  }
}

void StatLR::StoreTests(const Sums& sums, const Line& line) {
  const int degrees = sums.count - ParameterCount();
  const Real correlation = mode_ == Mode::ThroughOrigin
                               ? sums.RawXY() / std::sqrt(sums.RawXX() * sums.RawYY())
                               : sums.xy / std::sqrt(sums.xx * sums.yy);
  const Real r = std::clamp<Real>(correlation, -1, 1);
  stat_.r.Store(r);
  stat_.cod.Store(r * r);
  stat_.adRsq.Store(AdjustedCod(r * r, sums.count, degrees));

  const Real f = stat_.msr.Load() / OrTiny(stat_.mse.Load());
  stat_.fValue.Store(f);
  stat_.pValue.Store(FisherTail(f, 1, degrees));
  // With one regressor, the test of the slope is the test of the whole fit.
  if (mode_ != Mode::GivenSlope) slopeP_.Store(stat_.pValue.Load());
  interceptP_.Store(StudentTails(line.At(0) / interceptError_.Load(), degrees));
}

}  // namespace kavolt::stat
