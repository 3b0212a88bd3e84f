#include "fit/engine/numerics/simplex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavolt::fit {
namespace {

constexpr double kReflect = -1;
constexpr double kExpand = 2;
constexpr double kContract = 0.5;
constexpr double kInitialSize = 0.05;

struct Vertex {
  Vector values;
  ChiSquare chiSquare;
};

// Rows where the function fails drop out of the sum, so a vertex that loses some ranks below any
// that keeps them, however small its sum.
bool IsBetter(const ChiSquare& a, const ChiSquare& b) {
  return a.points != b.points ? a.points > b.points : a.ssr < b.ssr;
}

class Simplex {
 public:
  Simplex(LeastSquaresProblem& problem, const MinimiserSettings& settings, IterationState& state)
      : problem_(problem), settings_(settings), state_(state) {}

  FitError Minimise() {
    if (Build()) {
      state_.evaluations = 0;
      for (Rank(); !IsFinished() && Move();) Rank();
    }
    if (!vertices_.empty()) AdoptBest();
    return error_;
  }

 private:
  const ChiSquare& At(int vertex) const { return vertices_[vertex].chiSquare; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  // Moves the vertex into the feasible region first. False once anything has failed.
  bool EvaluateVertex(Vertex& vertex) {
    problem_.SetValues(vertex.values);
    error_ = problem_.MakeFeasible();
    if (error_ != FitError::None) return false;
    vertex.values = problem_.Values();

    problem_.ShowStatus(abi::FitStatus::Trial, std::to_string(++state_.evaluations));
    error_ = problem_.SumSquares(vertex.chiSquare);
    problem_.ShowStatus(abi::FitStatus::None);
    if (error_ == FitError::TooFewPoints && !vertices_.empty()) error_ = FitError::None;
    return error_ == FitError::None;
  }

  bool AddVertex(Vector values) {
    Vertex vertex{.values = std::move(values)};
    if (!EvaluateVertex(vertex)) return false;
    vertices_.push_back(std::move(vertex));
    return true;
  }

  bool Build() {
    if (!AddVertex(problem_.Values())) return false;
    for (std::size_t k = 0; k < vertices_.front().values.size(); ++k) {
      Vector values = vertices_.front().values;
      values[k] = values[k] == 0 ? kInitialSize : values[k] * (1 + kInitialSize);
      if (!AddVertex(std::move(values))) return false;
    }
    return true;
  }

  void Rank() {
    best_ = 0;
    worst_ = IsBetter(At(1), At(0)) ? 0 : 1;
    nextWorst_ = 1 - worst_;
    for (int i = 0; i < VertexCount(); ++i) {
      if (IsBetter(At(i), At(best_))) {
        best_ = i;
        ++improvements_;
      }
      if (IsBetter(At(worst_), At(i))) {
        nextWorst_ = std::exchange(worst_, i);
      } else if (i != worst_ && IsBetter(At(nextWorst_), At(i))) {
        nextWorst_ = i;
      }
    }
  }

  bool IsFinished() const {
    if (state_.evaluations >= settings_.maxIter) return true;
    const ChiSquare& best = At(best_);
    const ChiSquare& worst = At(worst_);
    const double sum = std::abs(worst.ssr) + std::abs(best.ssr);
    return best.points == worst.points &&
           (sum == 0 || 2 * std::abs(worst.ssr - best.ssr) / sum < settings_.tolerance);
  }

  // Tries the point at `factor` times the worst vertex's distance from the centre of the others,
  // and keeps it in that vertex's place if it is better.
  std::optional<ChiSquare> TrySimplexPoint(double factor) {
    Vertex trial = vertices_[worst_];
    for (std::size_t k = 0; k < trial.values.size(); ++k) {
      double sum = 0;
      for (int i = 0; i < VertexCount(); ++i) sum += i != worst_ ? vertices_[i].values[k] : 0;
      const double centre = sum / (VertexCount() - 1);
      trial.values[k] = centre + factor * (trial.values[k] - centre);
    }
    if (!EvaluateVertex(trial)) return std::nullopt;
    if (IsBetter(trial.chiSquare, At(worst_))) vertices_[worst_] = trial;
    return trial.chiSquare;
  }

  bool Move() {
    const ChiSquare best = At(best_);
    const std::optional<ChiSquare> reflected = TrySimplexPoint(kReflect);
    if (!reflected) return false;
    if (!IsBetter(best, *reflected)) return TrySimplexPoint(kExpand).has_value();
    if (IsBetter(*reflected, At(nextWorst_))) return true;

    const ChiSquare worst = At(worst_);
    const std::optional<ChiSquare> contracted = TrySimplexPoint(kContract);
    return contracted && (IsBetter(*contracted, worst) || Shrink());
  }

  bool Shrink() {
    for (int i = 0; i < VertexCount(); ++i) {
      if (i == best_) continue;
      Vertex closer = vertices_[i];
      for (std::size_t k = 0; k < closer.values.size(); ++k) {
        closer.values[k] = (closer.values[k] + vertices_[best_].values[k]) / 2;
      }
      if (!EvaluateVertex(closer)) return false;
      vertices_[i] = std::move(closer);
    }
    return true;
  }

  void AdoptBest() {
    const Vertex& best = *std::ranges::min_element(vertices_, IsBetter, &Vertex::chiSquare);
    problem_.SetValues(best.values);
    problem_.Accept(best.chiSquare);
    state_.nIter = improvements_;
  }

  LeastSquaresProblem& problem_;
  const MinimiserSettings& settings_;
  IterationState& state_;
  FitError error_ = FitError::None;
  std::vector<Vertex> vertices_;
  int best_ = 0;
  int worst_ = 0;
  int nextWorst_ = 0;
  int improvements_ = 0;
};

}  // namespace

FitError MinimiseBySimplex(LeastSquaresProblem& problem, const MinimiserSettings& settings,
                           IterationState& state) {
  return Simplex(problem, settings, state).Minimise();
}

}  // namespace kavolt::fit
