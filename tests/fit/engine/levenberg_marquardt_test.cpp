#include "fit/engine/numerics/levenberg_marquardt.h"

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::fit {
namespace {

using abi::FitStatus;

// A status that the host is told, with its text, as the problem below notes it.
std::string Told(FitStatus status, std::string_view text = "") {
  return std::to_string(static_cast<int>(status)) + " " + std::string(text);
}

// y = p x through three points, which notes what the minimiser asks of it and tells its host.
class Proportion final : public LeastSquaresProblem {
 public:
  explicit Proportion(bool gathers) : gathers_(gathers) {}

  std::vector<double> Values() const override { return {p_}; }
  void SetValues(std::span<const double> values) override { p_ = values[0]; }

  FitError SumSquares(ChiSquare& result) override {
    events.push_back("sums");
    result = ChiSquareAt();
    return FitError::None;
  }

  FitError FormNormalEquations(NormalEquations& equations) override {
    events.push_back("equations");
    equations.alpha = Matrix(1, 1);
    equations.beta = Vector(1);
    for (std::size_t i = 0; i < kX.size(); ++i) {
      equations.alpha(0, 0) += kX[i] * kX[i];
      equations.beta[0] += kX[i] * (kY[i] - p_ * kX[i]);
    }
    equations.chiSquare = ChiSquareAt();
    return FitError::None;
  }

  bool CanGatherWithTrials() const override { return gathers_; }
  void Accept(const ChiSquare&) override {}
  FitError MakeFeasible() override { return FitError::None; }
  FitError ConfineStep(std::span<const double>, const Matrix*) override { return FitError::None; }
  bool HasConstraints() const override { return false; }
  FitError NoCurvature() override { return FitError::Failed; }
  FitError NoDecomposition() override { return FitError::Failed; }

  void IterationDone(int number, FitError, double) override {
    events.push_back("done " + std::to_string(number));
  }
  void ShowStatus(FitStatus status, std::string_view text) override {
    events.push_back(Told(status, text));
  }

  std::vector<std::string> events;

 private:
  static constexpr std::array<double, 3> kX = {1, 2, 3};
  static constexpr std::array<double, 3> kY = {2.1, 3.9, 6.2};

  ChiSquare ChiSquareAt() const {
    ChiSquare result{.points = static_cast<int>(kX.size())};
    for (std::size_t i = 0; i < kX.size(); ++i) {
      result.ssr += (kY[i] - p_ * kX[i]) * (kY[i] - p_ * kX[i]);
    }
    result.reduced = result.ssr / (result.points - 1);
    return result;
  }

  const bool gathers_;
  double p_ = 0;
};

// The host hears of each iteration's normal equations, with the count of iterations, before its
// trials, and of the final ones at the end, as it would if every iteration formed them anew; a
// trial's pass tells it nothing of its own, whether or not it forms the equations too.
TEST(LevenbergMarquardt, TellsOfEachIterationsNormalEquationsWhereverThePassIsMade) {
  const struct Case {
    bool gathers;
    std::vector<std::string> events;
  } kCases[] = {
      {false,
       {Told(FitStatus::NormalEquations, "1"), "equations", Told(FitStatus::None),
        Told(FitStatus::Trial, "1:1"), "sums", "done 1",  //
        Told(FitStatus::NormalEquations, "2"), "equations", Told(FitStatus::None),
        Told(FitStatus::Trial, "2:2"), "sums", "done 2",  //
        Told(FitStatus::NormalEquations, "2"), "equations", Told(FitStatus::None)}},
      {true,
       {Told(FitStatus::NormalEquations, "1"), "equations", Told(FitStatus::None),
        Told(FitStatus::Trial, "1:1"), "equations", "done 1",  //
        Told(FitStatus::NormalEquations, "2"), Told(FitStatus::None), Told(FitStatus::Trial, "2:2"),
        "equations", "done 2",  //
        Told(FitStatus::NormalEquations, "2"), Told(FitStatus::None)}},
  };
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.gathers);
    Proportion problem(each.gathers);
    IterationState state;
    const Minimised result =
        MinimiseByLevenbergMarquardt(problem, {.tolerance = 0, .maxIter = 2}, state, 2);
    EXPECT_EQ(result.error, FitError::None);
    EXPECT_EQ(state.nIter, 2);
    EXPECT_EQ(problem.events, each.events);
  }
}

}  // namespace
}  // namespace kavolt::fit
