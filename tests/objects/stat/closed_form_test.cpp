// The tests, limits and bands of the statistics against their textbook formulas, evaluated here
// with Boost.Math's distributions and Eigen's algebra rather than through the core's routines.

#include <Eigen/Dense>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <numbers>

#include "support/session_test.h"

namespace kavolt {
namespace {

using boost::math::cdf;
using boost::math::complement;
using boost::math::quantile;

constexpr int kCount = 12;

double TwoSidedP(double t, int degrees) {
  return 2 * cdf(complement(boost::math::students_t(degrees), std::fabs(t)));
}

double UpperT(double level, int degrees) {
  return quantile(boost::math::students_t(degrees), (1 + level) / 2);
}

// Scattered, but not by chance, so that the test always sees the same numbers.
std::vector<double> SampleX() {
  std::vector<double> x;
  for (int i = 1; i <= kCount; ++i) x.push_back(i + 0.5 * std::sin(i));
  return x;
}

std::vector<double> SampleY(const std::vector<double>& x) {
  std::vector<double> y;
  for (int i = 0; i < kCount; ++i) y.push_back(3 + 0.7 * x[i] + std::sin(3.0 * i));
  return y;
}

class ClosedForm : public test::SessionTest {
 protected:
  void ExpectNear(std::string_view expression, double expected) {
    EXPECT_NEAR(Number(expression), expected, 1e-10 * std::fabs(expected)) << expression;
  }

  void ExpectColumn(std::string_view name, const std::vector<double>& expected) {
    const std::vector<double> values = Column(name);
    ASSERT_EQ(values.size(), expected.size()) << name;
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_NEAR(values[i], expected[i], 1e-10 * std::fabs(expected[i])) << name << " row " << i;
    }
  }

  // FITXDATA holds the grid; the four bands go to columns of the same worksheet.
  void AskForBands(const std::vector<double>& grid) {
    Run("newsheet F X Y UC LC UP LP; stat.fitxdata$ = F_X; stat.fitydata$ = F_Y;"
        "stat.ucldata$ = F_UC; stat.lcldata$ = F_LC; stat.upldata$ = F_UP; stat.lpldata$ = F_LP");
    SetColumn("F_X", grid);
  }

  // Each band is the curve plus or minus `half(x, isPrediction)`.
  template <class Curve, class Half>
  void ExpectBands(const std::vector<double>& grid, Curve curve, Half half) {
    std::vector<double> fitted, upperConfidence, lowerConfidence, upperPrediction, lowerPrediction;
    for (double x : grid) {
      fitted.push_back(curve(x));
      upperConfidence.push_back(curve(x) + half(x, false));
      lowerConfidence.push_back(curve(x) - half(x, false));
      upperPrediction.push_back(curve(x) + half(x, true));
      lowerPrediction.push_back(curve(x) - half(x, true));
    }
    ExpectColumn("F_Y", fitted);
    ExpectColumn("F_UC", upperConfidence);
    ExpectColumn("F_LC", lowerConfidence);
    ExpectColumn("F_UP", upperPrediction);
    ExpectColumn("F_LP", lowerPrediction);
  }
};

TEST_F(ClosedForm, StraightLine) {
  const std::vector<double> x = SampleX(), y = SampleY(x);
  const std::vector<double> grid = {-2, 5.5, 20};
  SetColumn("S_X", x);
  SetColumn("S_Y", y);
  AskForBands(grid);
  Run("stat.data$ = S_Y; stat.chisqrerr = 1; stat.conflevel = 0.9; stat.lr()");

  long double xBar = 0, yBar = 0, sxx = 0, sxy = 0, syy = 0;
  for (int i = 0; i < kCount; ++i) xBar += x[i] / kCount, yBar += y[i] / kCount;
  for (int i = 0; i < kCount; ++i) {
    sxx += (x[i] - xBar) * (x[i] - xBar);
    sxy += (x[i] - xBar) * (y[i] - yBar);
    syy += (y[i] - yBar) * (y[i] - yBar);
  }
  const int degrees = kCount - 2;
  const double b = sxy / sxx, a = yBar - b * xBar;
  const double sse = syy - sxy * sxy / sxx;
  const double sd = std::sqrt(sse / degrees);
  const double ase = sd * std::sqrt(1.0 / kCount + xBar * xBar / sxx), bse = sd / std::sqrt(sxx);
  const double f = (syy - sse) / (sse / degrees);
  const double t = UpperT(0.9, degrees);

  ExpectNear("stat.lr.b", b);
  ExpectNear("stat.lr.a", a);
  ExpectNear("stat.lr.bse", bse);
  ExpectNear("stat.lr.ase", ase);
  ExpectNear("stat.lr.t", t);
  ExpectNear("stat.lr.ap", TwoSidedP(a / ase, degrees));
  ExpectNear("stat.lr.bp", TwoSidedP(b / bse, degrees));
  ExpectNear("stat.fvalue", f);
  ExpectNear("stat.pvalue", cdf(complement(boost::math::fisher_f(1, degrees), f)));
  ExpectNear("stat.r", sxy / std::sqrt(sxx * syy));
  ExpectBands(
      grid, [&](double at) { return a + b * at; },
      [&](double at, bool isPrediction) {
        return t * sd *
               std::sqrt(1.0 / kCount + (at - xBar) * (at - xBar) / sxx + (isPrediction ? 1 : 0));
      });
}

// With the slope fixed, only the intercept is estimated: the bands keep one width along x.
TEST_F(ClosedForm, LineWithAGivenSlope) {
  const std::vector<double> x = SampleX(), y = SampleY(x);
  const std::vector<double> grid = {-2, 5.5, 20};
  SetColumn("S_X", x);
  SetColumn("S_Y", y);
  AskForBands(grid);
  Run("stat.data$ = S_Y; stat.chisqrerr = 1; stat.lr.b = 0.8; stat.lr(b)");

  long double xBar = 0, yBar = 0, sse = 0;
  for (int i = 0; i < kCount; ++i) xBar += x[i] / kCount, yBar += y[i] / kCount;
  const double a = yBar - 0.8 * xBar;
  for (int i = 0; i < kCount; ++i) sse += (y[i] - a - 0.8 * x[i]) * (y[i] - a - 0.8 * x[i]);
  const int degrees = kCount - 1;
  const double sd = std::sqrt(sse / degrees), t = UpperT(0.95, degrees);

  ExpectNear("stat.lr.a", a);
  ExpectNear("stat.lr.ase", sd / std::sqrt(kCount));
  ExpectNear("stat.lr.ap", TwoSidedP(a / (sd / std::sqrt(kCount)), degrees));
  ExpectBands(
      grid, [&](double at) { return a + 0.8 * at; },
      [&](double, bool isPrediction) {
        return t * sd * std::sqrt(1.0 / kCount + (isPrediction ? 1 : 0));
      });
}

// The certified values of the NIST data set NoInt1, whose x are 60 to 70 and y 130 to 140.
TEST_F(ClosedForm, LineThroughTheOrigin) {
  std::vector<double> x, y;
  for (int i = 0; i <= 10; ++i) x.push_back(60 + i), y.push_back(130 + i);
  SetColumn("S_X", x);
  SetColumn("S_Y", y);
  Run("stat.data$ = S_Y; stat.chisqrerr = 1; stat.lr(z)");
  ExpectNear("stat.lr.b", 2.07438016528926);
  ExpectNear("stat.lr.bse", 0.165289256198347e-01);
  ExpectNear("stat.sd", 3.56753034006338);
  ExpectNear("stat.cod", 0.999365492298663);
  ExpectNear("stat.ssr", 200457.727272727);
  ExpectNear("stat.sse", 127.272727272727);
  ExpectNear("stat.fvalue", 15750.25);
  EXPECT_EQ(Number("stat.df2"), 10);
}

// Weighted, of order 2, on x values such as years: the bands follow from (X'WX)^-1, here taken of
// powers of x - 2005, which leaves every fitted value and its variance unchanged.
TEST_F(ClosedForm, WeightedParabola) {
  const std::vector<double> u = SampleX(), y = SampleY(u);
  std::vector<double> x, sigma;
  for (int i = 0; i < kCount; ++i) x.push_back(2005 + u[i]), sigma.push_back(0.5 + 0.1 * i);
  const std::vector<double> grid = {2003, 2011.25};
  SetColumn("S_X", x);
  SetColumn("S_Y", y);
  SetColumn("S_E", sigma);
  AskForBands(grid);
  Run("stat.data$ = S_Y; stat.errbardata$ = S_E; stat.chisqrerr = 1; stat.conflevel = 0.95;"
      "stat.pr.order = 2; stat.pr()");

  Eigen::MatrixXd design(kCount, 3);
  Eigen::VectorXd response(kCount);
  for (int i = 0; i < kCount; ++i) {
    design.row(i) << 1 / sigma[i], u[i] / sigma[i], u[i] * u[i] / sigma[i];
    response(i) = y[i] / sigma[i];
  }
  const Eigen::Matrix3d covariance = (design.transpose() * design).inverse();
  const Eigen::Vector3d c = covariance * design.transpose() * response;
  const int degrees = kCount - 3;
  const double sd = std::sqrt((response - design * c).squaredNorm() / degrees);
  const double t = UpperT(0.95, degrees);
  const auto powers = [](double at) {
    return Eigen::Vector3d(1, at - 2005, (at - 2005) * (at - 2005));
  };

  // Only the leading coefficient is the same in both bases.
  const double b2 = c(2), b2se = sd * std::sqrt(covariance(2, 2));
  ExpectNear("stat.pr.b2", b2);
  ExpectNear("stat.pr.bse2", b2se);
  ExpectNear("stat.pr.bp2", TwoSidedP(b2 / b2se, degrees));
  ExpectNear("stat.sd", sd);
  ExpectBands(
      grid, [&](double at) { return powers(at).dot(c); },
      [&](double at, bool isPrediction) {
        const Eigen::Vector3d v = powers(at);
        return t * sd * std::sqrt(v.dot(covariance * v) + (isPrediction ? 1 : 0));
      });
}

// The Kolmogorov tail in its other series, Q = 1 - sqrt(2 pi)/l sum exp(-(2j-1)^2 pi^2 / (8 l^2)),
// which converges fast where the one of the statistics converges slowly.
double KolmogorovTail(double lambda) {
  double sum = 0;
  for (int j = 1; j <= 50; ++j) {
    sum += std::exp(-std::pow((2 * j - 1) * std::numbers::pi, 2) / (8 * lambda * lambda));
  }
  return 1 - std::sqrt(2 * std::numbers::pi) / lambda * sum;
}

TEST_F(ClosedForm, ConfidenceLimitsAndNormality) {
  const std::vector<double> values = SampleY(SampleX());
  SetColumn("S_Y", values);
  Run("stat.ds.data$ = S_Y; stat.ds.conflev = 0.95; stat.ds()");

  double mean = 0, squares = 0;
  for (double value : values) mean += value / kCount;
  for (double value : values) squares += (value - mean) * (value - mean);
  const double sd = std::sqrt(squares / (kCount - 1));
  const double half = UpperT(0.95, kCount - 1) * sd / std::sqrt(kCount);
  ExpectNear("stat.ds.cil", mean - half);
  ExpectNear("stat.ds.ciu", mean + half);

  std::vector<double> sorted = values;
  std::ranges::sort(sorted);
  double distance = 0;
  for (int i = 0; i < kCount; ++i) {
    const double expected = std::erfc(-(sorted[i] - mean) / (sd * std::numbers::sqrt2)) / 2;
    distance = std::max({distance, std::fabs(i / double(kCount) - expected),
                         std::fabs((i + 1) / double(kCount) - expected)});
  }
  const double root = std::sqrt(double(kCount));
  const double p = KolmogorovTail(distance * (root + 0.12 + 0.11 / root));
  // The statistics stop their series at a relative term of 1e-9.
  EXPECT_NEAR(Number("stat.ds.testnorm"), p, 1e-8);
}

}  // namespace
}  // namespace kavolt
