#include "fit/pages/parameter_history.h"

namespace kavolt::fit {
namespace {

constexpr int kNumberBytes = 8;

int SetBytes(std::size_t parameterCount) {
  return kNumberBytes * (static_cast<int>(parameterCount) + 1);
}

}  // namespace

bool ParameterHistory::Begin(double reducedChiSquare, std::span<const double> values) {
  Free();
  if (values.size() > static_cast<std::size_t>(kBudgetBytes) ||
      SetBytes(values.size()) > kBudgetBytes)
    return false;
  capacity_ = kBudgetBytes / SetBytes(values.size());
  parameterCount_ = static_cast<int>(values.size());
  Push(reducedChiSquare, values);
  return true;
}

bool ParameterHistory::Fits(int parameterCount) {
  if (!Active()) return false;
  if (parameterCount == parameterCount_) return true;
  Free();
  return false;
}

void ParameterHistory::Push(double reducedChiSquare, std::span<const double> values) {
  if (!Fits(static_cast<int>(values.size()))) return;
  ParameterSet set{reducedChiSquare, {values.begin(), values.end()}};
  if (current_ < Last()) {
    // After stepping back the sets beyond the current one are dropped.
    sets_.resize(current_ + 1);
  } else if (Last() >= capacity_) {
    // Full: the oldest set gives way.
    sets_.erase(sets_.begin());
    --current_;
  }
  sets_.push_back(std::move(set));
  current_ = Last();
}

std::optional<ParameterSet> ParameterHistory::Step(int parameterCount, int by) {
  if (!Fits(parameterCount)) return std::nullopt;
  const int target = current_ + by;
  if (target < 0 || target > Last()) return std::nullopt;
  current_ = target;
  return sets_[current_];
}

std::optional<ParameterSet> ParameterHistory::Back(int parameterCount) {
  return Step(parameterCount, -1);
}

std::optional<ParameterSet> ParameterHistory::Forward(int parameterCount) {
  return Step(parameterCount, +1);
}

void ParameterHistory::Free() {
  sets_.clear();
  current_ = -1;
  capacity_ = 0;
  parameterCount_ = -1;
}

}  // namespace kavolt::fit
