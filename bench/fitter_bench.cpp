#include <unsupported/Eigen/NonLinearOptimization>

#include <cmath>
#include <numbers>
#include <random>

#include "comparison.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 200'000;
const double kAreaFactor = std::sqrt(std::numbers::pi / 2);

struct Peak {
  Peak() {
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.05);
    for (int i = 0; i < kRows; ++i) {
      x.push_back(10.0 * i / kRows);
      y.push_back(1 + 10 / (1.5 * kAreaFactor) * std::exp(-2 * std::pow((x[i] - 5) / 1.5, 2)) +
                  noise(random));
    }
  }

  // As Eigen's version of MINPACK wants it.
  int values() const { return kRows; }

  int operator()(const Eigen::VectorXd& p, Eigen::VectorXd& residuals) const {
    for (int i = 0; i < kRows; ++i) {
      const double z = (x[i] - p[1]) / p[2];
      residuals[i] = p[0] + p[3] / (p[2] * kAreaFactor) * std::exp(-2 * z * z) - y[i];
    }
    return 0;
  }

  int df(const Eigen::VectorXd& p, Eigen::MatrixXd& jacobian) const {
    for (int i = 0; i < kRows; ++i) {
      const double z = (x[i] - p[1]) / p[2];
      const double shape = std::exp(-2 * z * z) / (p[2] * kAreaFactor);
      const double slope = p[3] * shape / p[2];
      jacobian.row(i) << 1, 4 * z * slope, (4 * z * z - 1) * slope, shape;
    }
    return 0;
  }

  std::vector<double> x, y;
};

void Minpack(benchmark::State& state) {
  Peak peak;
  for (auto _ : state) {
    Eigen::VectorXd p(4);
    p << 0.5, 4.5, 2, 8;
    Eigen::LevenbergMarquardt<Peak>(peak).lmder1(p);
    benchmark::DoNotOptimize(p.data());
  }
}

constexpr char kUserGauss[] = R"([GENERAL INFORMATION]
Function Name=MyGauss
Number Of Parameters=4
Number Of Independent Variables=1
Number Of Dependent Variables=1
[FITTING PARAMETERS]
Names=y0,xc,w,A
[FORMULA]
y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)
[INDEPENDENT VARIABLES]
x=
[DEPENDENT VARIABLES]
y=
)";

// The tolerance is MINPACK's default, which measures against one sum where ours takes two.
Measurement Fit(std::string function, std::string statement) {
  return [=](benchmark::State& state) {
    const std::string start = "y0 = 0.5; xc = 4.5; w = 2; A = 8; zave.mu = 0.001;";
    const Peak peak;
    test::Session session;
    session.SetColumn("S_A", peak.x);
    session.SetColumn("S_B", peak.y);
    test::WriteFile("MyGauss.fdf", kUserGauss);
    session.Run("zave.addfunc(Mine, " + (session.sandbox.Folder() / "MyGauss.fdf").string() + ")");
    session.Run("zave.func$ = " + function + "; zave.y1$ = S_B; zave.tolerance = 0.75e-8;" + start +
                "zave.begin()");
    for (auto _ : state) session.Run(start + statement);
  };
}

const Comparison kGauss("fit: Gauss to 200k points", Fit("Gauss", "zave.iterate(100)"),
                        "MINPACK lmder", Minpack, 2);
const Comparison kFormula("fit: a pass of a user formula", Fit("MyGauss", "zave.iterate(0)"),
                          "built-in Gauss", Fit("Gauss", "zave.iterate(0)"), 4);

}  // namespace
}  // namespace kavolt::bench
