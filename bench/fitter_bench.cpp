#include <cminpack.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>

#include "comparison.h"
#include "peak_model/peak_model.h"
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

  int rows;
  std::vector<double> x, y;
};

constexpr int kParameters = 4;

struct MinpackRun {
  const Peak& peak;
  const PeakModel& model;
  int jacobians = 0;
};

// Ends the run where a further iteration would begin, with its Jacobian.
int Evaluate(void* data, int, int, const double* p, double* residuals, double* jacobian, int,
             int flag) {
  auto& run = *static_cast<MinpackRun*>(data);
  const Peak& peak = run.peak;
  const auto rows = static_cast<std::size_t>(peak.rows);
  if (flag == 1) run.model.residuals(peak.x.data(), peak.y.data(), rows, p, residuals);
  if (flag == 2) {
    if (run.jacobians++ == kIterations) return -1;
    run.model.jacobian(peak.x.data(), rows, p, jacobian);
  }
  return 0;
}

// lmder1's tolerances and scaling, for as many iterations as ours.
class MinpackFit {
 public:
  explicit MinpackFit(int rows)
      : peak_(rows), residuals_(rows), jacobian_(std::size_t(rows) * kParameters), wa4_(rows) {}

  // Parameters, evaluations and iterations.
  struct Result {
    std::array<double, kParameters> p;
    int evaluations = 0;
    int iterations = 0;
  };

  Result Run(const PeakModel& model) {
    const double tolerance = std::sqrt(std::numeric_limits<double>::epsilon());
    Result result{.p = {0.5, 4.5, 2, 8}};
    MinpackRun run{peak_, model};
    int jacobians = 0;
    lmder(Evaluate, &run, peak_.rows, kParameters, result.p.data(), residuals_.data(),
          jacobian_.data(), peak_.rows, tolerance, tolerance, 0, 100 * (kParameters + 1),
          diag_.data(), 1, 100, 0, &result.evaluations, &jacobians, pivots_.data(), qtf_.data(),
          wa1_.data(), wa2_.data(), wa3_.data(), wa4_.data());
    result.iterations = std::min(run.jacobians, kIterations);
    return result;
  }

  // The build of the callbacks whose fit takes least time, of a few of each.
  const PeakModel& Faster() {
    constexpr int kTrials = 3;
    const auto fastest = [&](const PeakModel& model) {
      double least = std::numeric_limits<double>::infinity();
      for (int trial = 0; trial < kTrials; ++trial) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Run(model));
        least = std::min(
            least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      return least;
    };
    return fastest(kFastPeakModel) < fastest(kPlainPeakModel) ? kFastPeakModel : kPlainPeakModel;
  }

 private:
  Peak peak_;
  std::vector<double> residuals_, jacobian_, wa4_;
  std::array<double, kParameters> diag_{}, qtf_{}, wa1_{}, wa2_{}, wa3_{};
  std::array<int, kParameters> pivots_{};
};

// The callbacks built both ways; the faster is timed.
Measurement Minpack(int rows) {
  return [rows](benchmark::State& state) {
    MinpackFit fit(rows);
    const PeakModel& model = fit.Faster();
    for (auto _ : state) {
      const MinpackFit::Result result = fit.Run(model);
      benchmark::DoNotOptimize(result.p);
      state.counters["evaluations"] = result.evaluations;
      state.counters["iterations"] = result.iterations;
    }
    state.SetLabel(model.build);
  };
}

// The same model, with the analytic derivatives or differences, through curve_fit and through
// least_squares with MINPACK's method, each with its own tolerances, to where it stops. The fastest
// way is timed.
constexpr char kSciPy[] = R"(
import sys
import time
try:
    import numpy as np
    from scipy.optimize import curve_fit, least_squares
except ImportError as error:
    print(f"SciPy is not installed: {error}")
    sys.exit()
x, y = np.fromfile("{file}").reshape(2, -1)
initial = [0.5, 4.5, 2, 8]
factor = np.sqrt(np.pi / 2)
def gauss(x, y0, xc, w, A):
    z = (x - xc) / w
    return y0 + A / (w * factor) * np.exp(-2 * z * z)
def jacobian(x, y0, xc, w, A):
    z = (x - xc) / w
    shape = np.exp(-2 * z * z) / (w * factor)
    slope = A * shape / w
    return np.stack([np.ones_like(x), 4 * z * slope, (4 * z * z - 1) * slope, shape], axis=1)
# The user's formula as it is written.
def formula(x, y0, xc, w, A):
    return y0 + A / (w * np.sqrt(np.pi / 2)) * np.exp(-2 * ((x - xc) / w) ** 2)
model, derivatives = {model}
def by_curve_fit(jac):
    _, _, info, _, _ = curve_fit(model, x, y, p0=initial, jac=jac, method="lm", full_output=True)
    return info["nfev"]
def by_least_squares(jac):
    residuals = lambda p: model(x, *p) - y
    lm_jac = (lambda p: jac(x, *p)) if jac else "2-point"
    return least_squares(residuals, initial, jac=lm_jac, method="lm").nfev
ways = [(fit, jac) for fit in (by_curve_fit, by_least_squares) for jac in derivatives]
def fastest(way):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        way[0](way[1])
        times.append(time.perf_counter() - start)
    return min(times)
fit, jac = min(ways, key=fastest)
print("ready")
for line in sys.stdin:
    start = time.process_time()
    evaluations = fit(jac)
    print(time.process_time() - start, evaluations)
)";

// The Gauss peak with its derivatives or by differences, and the user's formula by differences.
constexpr char kGaussModel[] = "gauss, [jacobian, None]";
constexpr char kFormulaModel[] = "formula, [None]";

Measurement SciPy(std::string model) {
  return [model](benchmark::State& state) {
    const Peak peak(kRows);
    const test::Sandbox sandbox;
    const std::filesystem::path file = sandbox.Folder() / "peak.bin";
    std::ofstream out(file, std::ios::binary);
    for (const std::vector<double>* column : {&peak.x, &peak.y}) {
      out.write(reinterpret_cast<const char*>(column->data()),
                static_cast<std::streamsize>(column->size() * sizeof(double)));
    }
    out.close();
    std::string program = kSciPy;
    for (const auto& [mark, text] :
         {std::pair<std::string, std::string>{"{file}", file.string()}, {"{model}", model}}) {
      program.replace(program.find(mark), mark.size(), text);
    }
    auto peer = PythonPeer::Start(program);
    if (!peer || !peer->Problem().empty()) {
      state.SkipWithError(peer ? peer->Problem().c_str() : "Python cannot be started");
      return;
    }
    for (auto _ : state) {
      const auto answer = peer->Ask("fit");
      if (!answer) {
        state.SkipWithError("SciPy stopped");
        break;
      }
      std::size_t end = 0;
      AddPeerProcessorTime(state, std::stod(*answer, &end));
      state.counters["evaluations"] = std::stod(answer->substr(end));
    }
  };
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

// A fit's long passes share their points out to threads, so its rows are held against the
// processor time of every thread, as the peers use one.
const Comparison kGauss("fit: Gauss to 200k points", Fit("Gauss", "zave.iterate(100)"),
                        "C MINPACK lmder, as many iterations", Minpack(kRows), 0.3,
                        Held::ProcessorTime);
const Comparison kGaussMore("fit: Gauss to 2M points", Fit("Gauss", "zave.iterate(100)", kMoreRows),
                            "C MINPACK lmder, as many iterations", Minpack(kMoreRows), 0.3,
                            Held::ProcessorTime);
constexpr char kSciPyName[] = "SciPy curve_fit or least_squares lm, the fastest";
const Comparison kGaussSciPy("fit: Gauss to 200k points, against SciPy",
                             Fit("Gauss", "zave.iterate(100)"), kSciPyName, SciPy(kGaussModel), 1,
                             Held::ProcessorTime);
const Comparison kFormulaSciPy("fit: a user formula to 200k points, by differences",
                               Fit("MyGauss", "zave.iterate(100)"), kSciPyName,
                               SciPy(kFormulaModel), 0.5, Held::ProcessorTime);
const Comparison kFormula("fit: a pass of a user formula", Fit("MyGauss", "zave.iterate(0)"),
                          "built-in Gauss", Fit("Gauss", "zave.iterate(0)"), 2,
                          Held::ProcessorTime);

}  // namespace
}  // namespace kavolt::bench
