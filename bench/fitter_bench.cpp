#include <cminpack.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>

#include "comparison.h"
#include "python_peer.h"
#include "support/sandbox.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 200'000;
constexpr int kMoreRows = 2'000'000;
// Where our fit stops by itself from the start below; MINPACK is held to as many of its own.
constexpr int kIterations = 6;
const double kAreaFactor = std::sqrt(std::numbers::pi / 2);

struct Peak {
  explicit Peak(int rows) : rows(rows) {
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 0.05);
    for (int i = 0; i < rows; ++i) {
      x.push_back(10.0 * i / rows);
      y.push_back(1 + 10 / (1.5 * kAreaFactor) * std::exp(-2 * std::pow((x[i] - 5) / 1.5, 2)) +
                  noise(random));
    }
  }

  void Residuals(const double* p, double* residuals) const {
    for (int i = 0; i < rows; ++i) {
      const double z = (x[i] - p[1]) / p[2];
      residuals[i] = p[0] + p[3] / (p[2] * kAreaFactor) * std::exp(-2 * z * z) - y[i];
    }
  }

  // By columns, as MINPACK keeps it.
  void Jacobian(const double* p, double* jacobian) const {
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double z = (x[i] - p[1]) / p[2];
      const double shape = std::exp(-2 * z * z) / (p[2] * kAreaFactor);
      const double slope = p[3] * shape / p[2];
      jacobian[i] = 1;
      jacobian[n + i] = 4 * z * slope;
      jacobian[2 * n + i] = (4 * z * z - 1) * slope;
      jacobian[3 * n + i] = shape;
    }
  }

  int rows;
  std::vector<double> x, y;
};

constexpr int kParameters = 4;

struct MinpackRun {
  const Peak& peak;
  int jacobians = 0;
};

// Ends the run where a further iteration would begin, with its Jacobian.
int Evaluate(void* data, int, int, const double* p, double* residuals, double* jacobian, int,
             int flag) {
  auto& run = *static_cast<MinpackRun*>(data);
  if (flag == 1) run.peak.Residuals(p, residuals);
  if (flag == 2) {
    if (run.jacobians++ == kIterations) return -1;
    run.peak.Jacobian(p, jacobian);
  }
  return 0;
}

// lmder1's tolerances and scaling, for as many iterations as ours.
Measurement Minpack(int rows) {
  return [rows](benchmark::State& state) {
    const Peak peak(rows);
    std::vector<double> residuals(rows), jacobian(std::size_t(rows) * kParameters),
        diag(kParameters), qtf(kParameters), wa1(kParameters), wa2(kParameters), wa3(kParameters),
        wa4(rows);
    std::vector<int> pivots(kParameters);
    const double tolerance = std::sqrt(std::numeric_limits<double>::epsilon());
    for (auto _ : state) {
      double p[kParameters] = {0.5, 4.5, 2, 8};
      MinpackRun run{peak};
      int evaluations = 0, jacobians = 0;
      lmder(Evaluate, &run, rows, kParameters, p, residuals.data(), jacobian.data(), rows,
            tolerance, tolerance, 0, 100 * (kParameters + 1), diag.data(), 1, 100, 0, &evaluations,
            &jacobians, pivots.data(), qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
      benchmark::DoNotOptimize(p);
      state.counters["evaluations"] = evaluations;
      state.counters["iterations"] = std::min(run.jacobians, kIterations);
    }
  };
}

// The same model and derivatives, with curve_fit's own tolerances, to where it stops.
constexpr char kCurveFit[] = R"(
import sys
import time
try:
    import numpy as np
    from scipy.optimize import curve_fit
except ImportError as error:
    print(f"SciPy is not installed: {error}")
    sys.exit()
x, y = np.fromfile("{file}").reshape(2, -1)
factor = np.sqrt(np.pi / 2)
def gauss(x, y0, xc, w, A):
    z = (x - xc) / w
    return y0 + A / (w * factor) * np.exp(-2 * z * z)
def jacobian(x, y0, xc, w, A):
    z = (x - xc) / w
    shape = np.exp(-2 * z * z) / (w * factor)
    slope = A * shape / w
    return np.stack([np.ones_like(x), 4 * z * slope, (4 * z * z - 1) * slope, shape], axis=1)
def fit(jac):
    return curve_fit(gauss, x, y, p0=[0.5, 4.5, 2, 8], jac=jac, method="lm", full_output=True)
# The faster of the two ways, with the analytic Jacobian or without.
def fastest(jac):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        fit(jac)
        times.append(time.perf_counter() - start)
    return min(times)
jac = min([jacobian, None], key=fastest)
print("ready")
for line in sys.stdin:
    start = time.process_time()
    p, _, info, _, _ = fit(jac)
    print(time.process_time() - start, info["nfev"])
)";

void CurveFit(benchmark::State& state) {
  const Peak peak(kRows);
  const test::Sandbox sandbox;
  const std::filesystem::path file = sandbox.Folder() / "peak.bin";
  std::ofstream out(file, std::ios::binary);
  for (const std::vector<double>* column : {&peak.x, &peak.y}) {
    out.write(reinterpret_cast<const char*>(column->data()),
              static_cast<std::streamsize>(column->size() * sizeof(double)));
  }
  out.close();
  std::string program = kCurveFit;
  program.replace(program.find("{file}"), 6, file.string());
  auto peer = PythonPeer::Start(program);
  if (!peer || !peer->Problem().empty()) {
    state.SkipWithError(peer ? peer->Problem().c_str() : "Python cannot be started");
    return;
  }
  for (auto _ : state) {
    const auto answer = peer->Ask("fit");
    if (!answer) {
      state.SkipWithError("curve_fit stopped");
      break;
    }
    std::size_t end = 0;
    AddPeerProcessorTime(state, std::stod(*answer, &end));
    state.counters["evaluations"] = std::stod(answer->substr(end));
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
Measurement Fit(std::string function, std::string statement, int rows = kRows) {
  return [=](benchmark::State& state) {
    const std::string start = "y0 = 0.5; xc = 4.5; w = 2; A = 8; zave.mu = 0.001;";
    const Peak peak(rows);
    test::Session session;
    session.SetColumn("S_A", peak.x);
    session.SetColumn("S_B", peak.y);
    test::WriteFile("MyGauss.fdf", kUserGauss);
    session.Run("zave.addfunc(Mine, " + (session.sandbox.Folder() / "MyGauss.fdf").string() + ")");
    session.Run("zave.func$ = " + function + "; zave.y1$ = S_B; zave.tolerance = 0.75e-8;" + start +
                "zave.begin()");
    for (auto _ : state) session.Run(start + statement);
    state.counters["fit_iterations"] = session.Number("zave.niter");
  };
}

const Comparison kGauss("fit: Gauss to 200k points", Fit("Gauss", "zave.iterate(100)"),
                        "C MINPACK lmder, as many iterations", Minpack(kRows), 0.35);
const Comparison kGaussMore("fit: Gauss to 2M points", Fit("Gauss", "zave.iterate(100)", kMoreRows),
                            "C MINPACK lmder, as many iterations", Minpack(kMoreRows), 0.35);
const Comparison kGaussSciPy("fit: Gauss to 200k points, against SciPy",
                             Fit("Gauss", "zave.iterate(100)"), "SciPy curve_fit, the faster way",
                             CurveFit, 1);
const Comparison kFormula("fit: a pass of a user formula", Fit("MyGauss", "zave.iterate(0)"),
                          "built-in Gauss", Fit("Gauss", "zave.iterate(0)"), 2);

}  // namespace
}  // namespace kavolt::bench
