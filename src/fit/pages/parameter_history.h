// The sets of parameter values that the user has accepted, to step back and forth through like a
// browser's history: stepping back and then storing a new set drops the sets after it.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace kavolt::fit {

// A set: the reduced chi-square, then the parameter values.
struct ParameterSet {
  double reducedChiSquare = 0;
  std::vector<double> values;
};

class ParameterHistory {
 public:
  // The history holds about this many bytes of sets of eight-byte numbers.
  static constexpr int kBudgetBytes = 5000;

  // Starts with the present set; false, with no history, when one set exceeds the budget.
  bool Begin(double reducedChiSquare, std::span<const double> values);
  // Stores a set after the current one. A set of another parameter count than the history's
  // (the function was rebound meanwhile) drops the history.
  void Push(double reducedChiSquare, std::span<const double> values);
  // The set before or after the current one, which becomes current; none at the ends, without a
  // history, or when the fit now has another parameter count (the history is dropped then).
  std::optional<ParameterSet> Back(int parameterCount);
  std::optional<ParameterSet> Forward(int parameterCount);
  void Free();

  bool Active() const { return parameterCount_ >= 0; }
  bool CanGoBack() const { return Active() && current_ > 0; }
  bool CanGoForward() const { return Active() && current_ < Last(); }
  // At most Capacity() + 1 sets are kept.
  int Capacity() const { return capacity_; }
  int Size() const { return static_cast<int>(sets_.size()); }

 private:
  int Last() const { return Size() - 1; }
  bool Fits(int parameterCount);
  std::optional<ParameterSet> Step(int parameterCount, int by);

  std::vector<ParameterSet> sets_;
  int current_ = -1;
  int capacity_ = 0;
  int parameterCount_ = -1;  // none while there is no history
};

// The buttons that step through the history.
enum class HistoryButton : int { Previous = 405, Next = 406 };

}  // namespace kavolt::fit
