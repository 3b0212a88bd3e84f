#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "comparison.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 1'000'000;
constexpr int kFewerRows = 100'000;

std::vector<double> Noise(unsigned seed, int rows = kRows) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal;
  std::vector<double> values(rows);
  for (double& value : values) value = normal(random);
  return values;
}

Measurement Script(const char* statement, int rows = kRows) {
  return [=](benchmark::State& state) {
    test::Session session;
    session.SetColumn("S_X", Noise(1, rows));
    session.SetColumn("S_Y", Noise(2, rows));
    session.Run("stat.data$ = S_Y; stat.ds.data$ = S_Y");
    for (auto _ : state) session.Run(statement);
  };
}

void TwoPassLoop(benchmark::State& state) {
  const auto x = Noise(1), y = Noise(2);
  for (auto _ : state) {
    double xSum = 0, ySum = 0, xx = 0, yy = 0, xy = 0;
    for (int i = 0; i < kRows; ++i) {
      xSum += x[i];
      ySum += y[i];
    }
    const double xMean = xSum / kRows, yMean = ySum / kRows;
    for (int i = 0; i < kRows; ++i) {
      xx += (x[i] - xMean) * (x[i] - xMean);
      yy += (y[i] - yMean) * (y[i] - yMean);
      xy += (x[i] - xMean) * (y[i] - yMean);
    }
    benchmark::DoNotOptimize(xy / xx + xy / yy);
  }
}

// SciPy's line through the same points, in one Python process that is started, and has imported
// its modules and read the points, before the timing begins. Each pass asks it for one line.
class PythonPeer {
 public:
  explicit PythonPeer(const std::string& script) {
    int toPeer[2], fromPeer[2];
    if (pipe(toPeer) != 0 || pipe(fromPeer) != 0) return;
    process_ = fork();
    if (process_ == 0) {
      dup2(toPeer[0], STDIN_FILENO);
      dup2(fromPeer[1], STDOUT_FILENO);
      for (const int end : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]}) close(end);
      execl(kPython, kPython, "-c", script.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    close(toPeer[0]);
    close(fromPeer[1]);
    requests_ = fdopen(toPeer[1], "w");
    answers_ = fdopen(fromPeer[0], "r");
    isReady_ = Answer() == "ready";
  }

  PythonPeer(const PythonPeer&) = delete;
  PythonPeer& operator=(const PythonPeer&) = delete;

  ~PythonPeer() {
    if (requests_ != nullptr) std::fclose(requests_);
    if (answers_ != nullptr) std::fclose(answers_);
    if (process_ > 0) waitpid(process_, nullptr, 0);
  }

  bool IsReady() const { return isReady_; }

  bool Ask() {
    std::fputs("go\n", requests_);
    std::fflush(requests_);
    return Answer() == "done";
  }

 private:
  static constexpr const char* kPython = "/usr/bin/python3";

  std::string Answer() {
    char line[64];
    if (answers_ == nullptr || std::fgets(line, sizeof line, answers_) == nullptr) return {};
    std::string answer(line);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }

  pid_t process_ = -1;
  std::FILE* requests_ = nullptr;
  std::FILE* answers_ = nullptr;
  bool isReady_ = false;
};

void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()),
             static_cast<std::streamsize>(values.size() * sizeof(double)));
}

void SciPyLine(benchmark::State& state) {
  const test::Sandbox sandbox;
  WriteDoubles("x.bin", Noise(1));
  WriteDoubles("y.bin", Noise(2));
  PythonPeer peer(R"(
import sys
import numpy
from scipy import stats
x = numpy.fromfile("x.bin")
y = numpy.fromfile("y.bin")
print("ready", flush=True)
for line in sys.stdin:
    stats.linregress(x, y)
    print("done", flush=True)
)");
  if (!peer.IsReady()) return state.SkipWithError("python3 with SciPy is not installed");
  for (auto _ : state) {
    if (!peer.Ask()) return state.SkipWithError("the Python process failed");
  }
}

Measurement Sort(int rows) {
  return [=](benchmark::State& state) {
    const auto values = Noise(2, rows);
    for (auto _ : state) {
      auto copy = values;
      std::ranges::sort(copy);
      benchmark::DoNotOptimize(copy.data());
    }
  };
}

// The aim is 15 ns a row where the plain loop takes 2 on one thread; the line's sums are carried
// in pairs of doubles, and shared out to up to eight threads, where SciPy's take one.
const Comparison kLine("stat: line through 1M points", Script("stat.lr()"), "two-pass loop",
                       TwoPassLoop, 15);
const Comparison kLineAgainstSciPy("stat: line through 1M points, beside SciPy",
                                   Script("stat.lr()"), "scipy.stats.linregress", SciPyLine, 0.5);
// The same ratio at both sizes shows that the statistics grow as the sort does, as n log n.
const Comparison kDescribeFewer("stat: describe 100k values", Script("stat.ds()", kFewerRows),
                                "std::sort", Sort(kFewerRows), 2);
const Comparison kDescribe("stat: describe 1M values", Script("stat.ds()"), "std::sort",
                           Sort(kRows), 2);

}  // namespace
}  // namespace kavolt::bench
