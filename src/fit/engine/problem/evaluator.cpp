#include "fit/engine/problem/evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/vector_clones.h"

namespace kavolt::fit {
namespace {

// Some library functions touch elements past those of their declared parameters.
constexpr std::size_t kSpareElements = 16;

// One test for a whole column, written so that the compiler turns it into vector code: a number
// is finite where its size is at most the largest double, which no NaN is. The comparisons need a
// newer vector unit than every processor has, and each gets the code that it can run.
KAVOLT_VECTOR_CLONES bool AreAllUsable(const double* numbers, std::size_t count) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  long unusable = 0;
  for (std::size_t i = 0; i < count; ++i) {
    unusable |= static_cast<long>(!(std::abs(numbers[i]) <= kLargest)) |
                static_cast<long>(numbers[i] == kMissingValue);
  }
  return unusable == 0;
}

// usable[i] = 1 where no failure is marked at i, else 0; true where some failure is. One loop
// without branches over the bytes, which stay bytes: a wider sum would widen each of them.
KAVOLT_VECTOR_CLONES bool MarkUsable(const std::uint8_t* failures, std::size_t count,
                                     std::uint8_t* usable) {
  std::uint8_t failed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    failed |= failures[i];
    usable[i] = static_cast<std::uint8_t>(failures[i] == 0);
  }
  return failed != 0;
}

// Whether some failure is marked. The same loop without the marks.
KAVOLT_VECTOR_CLONES bool AnyFailed(const std::uint8_t* failures, std::size_t count) {
  std::uint8_t failed = 0;
  for (std::size_t i = 0; i < count; ++i) failed |= failures[i];
  return failed != 0;
}

// The differences (shifted - fitted) / step in place of the shifted values, as a point's own
// Differentiate forms them, with NaN where the shifted value is unusable; true where every
// difference is finite. One loop without branches.
KAVOLT_VECTOR_CLONES bool FormDifferences(double* shifted, const double* fitted, double step,
                                          std::size_t count) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  const bool steps = step != 0;
  long unusable = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double value = shifted[i];
    const bool usable = std::abs(value) <= kLargest && value != kMissingValue;
    const double slope = platform::Choose(steps, (value - fitted[i]) / step, 0);
    const double difference = platform::Choose(usable, slope, kNan);
    unusable |= static_cast<long>(!(std::abs(difference) <= kLargest));
    shifted[i] = difference;
  }
  return unusable == 0;
}

struct Sample {
  double x;
  double excess;  // of the function over the target
};

// Stops within a hundred-thousandth of the target; for the target 0, of the values at the ends.
// A pole between the ends changes the sign too, but is no root.
std::optional<double> Bisect(auto sample, Sample low, Sample high, double target) {
  constexpr int kMaxSteps = 99;
  const double scale =
      target != 0 ? std::abs(target) : std::min(std::abs(low.excess), std::abs(high.excess));
  for (int step = 0; step < kMaxSteps; ++step) {
    const std::optional<Sample> middle = sample((low.x + high.x) / 2);
    if (!middle) break;
    if (std::abs(middle->excess) < 1e-5 * scale) return middle->x;
    ((middle->excess < 0) == (low.excess < 0) ? low : high) = *middle;
  }
  return std::nullopt;
}

}  // namespace

Evaluator::Evaluator(FitObject& fit, int set)
    : fit_(fit),
      function_(*fit.bound),
      analytic_(function_.HasDerivatives()),
      map_(fit.parameters.MapOf(set)),
      variables_(fit.data.VariablesOf(set)),
      dependents_(fit.data.DependentsOf(set)),
      columnOfSlot_(map_.size(), kFixed),
      p_(1 + map_.size() + kSpareElements),
      x_(1 + variables_.size()),
      y_(1 + dependents_.size() + map_.size() + kSpareElements),
      dydp_(1 + map_.size() * dependents_.size() + kSpareElements),
      unshifted_(y_.size()),
      datasets_(1) {
  for (int k = 0; k < fit.parameters.VaryingCount(); ++k) {
    int uses = 0;
    for (std::size_t slot = 0; slot < map_.size(); ++slot) {
      if (map_[slot] != fit.parameters.Varying()[k]) continue;
      columnOfSlot_[slot] = static_cast<int>(columns_.size());
      ++uses;
    }
    if (uses > 0) columns_.push_back(k);
    sharesColumns_ = sharesColumns_ || uses > 1;
  }
  jacobian_ = Matrix(static_cast<int>(dependents_.size()), static_cast<int>(columns_.size()));
  if (dependents_.size() == 1 && variables_.size() == 1 && !function_.IsUserDefined()) {
    block_ = function_.binding.blockFunc;
  }
  if (set == 0) script_ = fit.code.ScriptFor(function_);
  oneFormulaValue_ = script_ != nullptr && variables_.size() == 1 && dependents_.size() == 1;
  for (const Independent& variable : variables_) datasets_.push_back(variable.dataset);

  call_ = {.parameterCount = static_cast<std::int16_t>(map_.size()),
           .p = p_.data(),
           .constants = fit.constants.data(),
           .x = x_.data(),
           .y = y_.data(),
           .dydp = dydp_.data(),
           .independentDatasets = datasets_.data(),
           .isRemapped = set > 0};
  bindsCompiled_ = fit.code.BindCompiled(function_, p_.data() + 1);
}

Evaluator::~Evaluator() {
  if (bindsCompiled_) fit_.code.UnbindCompiled();
}

bool Evaluator::Call(std::int32_t flags) {
  if (script_ != nullptr) return CallScript(flags);
  const double* values = fit_.parameters.Values().data();
  for (std::size_t slot = 0; slot < map_.size(); ++slot) p_[1 + slot] = values[map_[slot]];
  for (std::size_t i = 0; i < variables_.size(); ++i) x_[1 + i] = variables_[i].x;
  call_.flags = flags;
  call_.row = fit_.iteration.curRow;
  return fit_.code.Evaluate(function_, call_) && TakeValues();
}

// The formula reads the parameters through the core's variables, which are linked to their places,
// so they need no copy.
bool Evaluator::CallScript(std::int32_t flags) {
  double* derivatives = (flags & abi::kFitDerivatives) != 0 ? dydp_.data() + 1 : nullptr;
  if (oneFormulaValue_) return EvaluateFormula(derivatives);
  for (std::size_t i = 0; i < variables_.size(); ++i) x_[1 + i] = variables_[i].x;
  return script_->Evaluate(x_.data() + 1, y_.data() + 1, derivatives) && TakeValues();
}

bool Evaluator::TakeValues() {
  for (std::size_t j = 0; j < dependents_.size(); ++j) {
    if (!Take(dependents_[j], y_[1 + j])) return false;
  }
  return true;
}

bool Evaluator::EvaluateWithJacobian() {
  if (!analytic_) return Differentiate(&FitSettings::DerivativeStep);
  return Call(abi::kFitDerivatives) && CollectDerivatives();
}

// Slots that share a parameter add their derivatives. Every column has a slot, so without
// sharing each cell is simply written once.
bool Evaluator::CollectDerivatives() {
  const bool perDependent = function_.IsUserDefined();
  const std::size_t stride = perDependent ? dependents_.size() : 1;
  for (int j = 0; j < jacobian_.Rows(); ++j) {
    const std::span<double> row = jacobian_.Row(j);
    const double* derivatives = &dydp_[1 + (perDependent ? j : 0)];
    if (sharesColumns_) std::ranges::fill(row, 0.0);
    for (std::size_t slot = 0; slot < map_.size(); ++slot) {
      const int column = columnOfSlot_[slot];
      if (column == kFixed) continue;
      const double derivative = derivatives[slot * stride];
      if (!IsUsable(derivative)) return false;
      row[column] = sharesColumns_ ? row[column] + derivative : derivative;
    }
  }
  return true;
}

bool Evaluator::Differentiate(double (FitSettings::*stepAt)(double) const) {
  if (!EvaluateFitFunction()) return false;
  unshifted_ = y_;

  bool usable = true;
  for (int column = 0; usable && column < jacobian_.Columns(); ++column) {
    double& value = fit_.parameters.Values()[fit_.parameters.Varying()[columns_[column]]];
    const double original = value;
    // The difference goes over the step itself, not over the difference that the sum rounds to.
    const double step = (fit_.settings.*stepAt)(original);
    value += step;
    usable = EvaluateFitFunction();
    value = original;
    for (int j = 0; usable && j < jacobian_.Rows(); ++j) {
      jacobian_(j, column) = step != 0 ? (y_[1 + j] - unshifted_[1 + j]) / step : 0;
      usable = std::isfinite(jacobian_(j, column));
    }
  }

  y_ = unshifted_;
  for (std::size_t j = 0; j < dependents_.size(); ++j) dependents_[j].fitted = y_[1 + j];
  return usable;
}

void Evaluator::EvaluateBlock(std::span<const double> x, bool derivatives, BlockValues& values) {
  if (block_ == nullptr) return EvaluateFormulaBlock(x, derivatives, values);
  EvaluateLibraryBlock(x, derivatives, values);
}

void Evaluator::EvaluateLibraryBlock(std::span<const double> x, bool derivatives,
                                     BlockValues& values, Checks checks) const {
  const std::size_t points = x.size();
  const double* parameters = fit_.parameters.Values().data();
  // The places past the slots read 0, as in room that the values take for the first time.
  values.parameters.assign(p_.size(), 0.0);
  for (std::size_t slot = 0; slot < map_.size(); ++slot) {
    values.parameters[1 + slot] = parameters[map_[slot]];
  }
  values.fitted.resize(points);
  values.failures.resize(points);
  if (derivatives) values.slopes.resize(map_.size() * points);
  block_(derivatives ? abi::kFitDerivatives : abi::kFitValue,
         static_cast<std::int16_t>(map_.size()), values.parameters.data(),
         static_cast<std::int32_t>(points), x.data(), values.fitted.data(), values.slopes.data(),
         values.failures.data());

  // Slots that share a parameter add their derivatives, as for a single point. Their sum could
  // hide a slope that is not usable, so each is looked at.
  const bool shares = sharesColumns_;
  const bool checksValues = checks == Checks::EachPoint || (derivatives && shares);
  if (derivatives) values.columns.resize(columns_.size());
  if (derivatives && shares) values.sums.assign(columns_.size() * points, 0.0);
  bool anyUnusable = false;
  const auto check = [&](const double* numbers) {
    anyUnusable = anyUnusable || (checksValues && !AreAllUsable(numbers, points));
  };
  check(values.fitted.data());
  for (std::size_t slot = 0; derivatives && slot < map_.size(); ++slot) {
    const int column = columnOfSlot_[slot];
    if (column == kFixed) continue;
    const double* slopes = values.slopes.data() + slot * points;
    check(slopes);
    if (!shares) {
      values.columns[column] = slopes;
      continue;
    }
    double* cells = values.sums.data() + column * points;
    for (std::size_t i = 0; i < points; ++i) cells[i] += slopes[i];
    values.columns[column] = cells;
  }
  if (!checksValues) {
    values.allUsable = !AnyFailed(values.failures.data(), points);
    return;
  }
  // Where something is unusable, each point is looked at on its own.
  values.usable.resize(points);
  const bool anyFailed = MarkUsable(values.failures.data(), points, values.usable.data());
  values.allUsable = !anyFailed && !anyUnusable;
  for (std::size_t i = 0; anyUnusable && i < points; ++i) {
    bool usable = IsUsable(values.fitted[i]);
    for (std::size_t slot = 0; derivatives && slot < map_.size(); ++slot) {
      usable =
          usable && (columnOfSlot_[slot] == kFixed || IsUsable(values.slopes[slot * points + i]));
    }
    values.usable[i] &= usable;
  }
}

// The core evaluates a formula over the block as a pass row by row would ask for it a point at a
// time, and gives the same values.
void Evaluator::EvaluateFormulaBlock(std::span<const double> x, bool derivatives,
                                     BlockValues& values) {
  const std::size_t points = x.size();
  values.fitted.resize(points);
  values.usable.resize(points);
  if (derivatives) {
    if (!DifferentiateBlock(x, values)) DifferentiatePoints(x, values);
    return;
  }
  values.allUsable = script_->EvaluateRun(x, values.fitted.data(), values.usable.data()) &&
                     AreAllUsable(values.fitted.data(), points);
  for (std::size_t i = 0; !values.allUsable && i < points; ++i) {
    values.usable[i] &= static_cast<std::uint8_t>(IsUsable(values.fitted[i]));
  }
}

// The forward differences of Differentiate for a whole block: each column's step as it takes it,
// and the formula at the shifted parameter evaluated by the core for all the points at once, with
// what the step leaves unchanged worked out once. A point is usable where its value, each shifted
// value and each difference are.
bool Evaluator::DifferentiateBlock(std::span<const double> x, BlockValues& values) {
  const std::size_t points = x.size();
  PrepareShifts(points, values);
  const ScriptFunction::RunAnswer answer =
      script_->EvaluateShiftedRun(x, values.fitted.data(), shifts_);
  if (answer == ScriptFunction::RunAnswer::NotServed) return false;
  const bool given = answer == ScriptFunction::RunAnswer::Done;
  values.allUsable = MarkPart(values, true, 0, points) && given;
  if (!given) std::ranges::fill(values.usable, 0);
  return true;
}

// Each column's step as Differentiate takes it, and where the formula's values at the shifted
// parameter go: the column's cells, in which they turn into the differences.
void Evaluator::PrepareShifts(std::size_t points, BlockValues& values) {
  const auto columns = static_cast<std::size_t>(jacobian_.Columns());
  blockDerivatives_.resize(columns * points);
  shifts_.clear();
  steps_.clear();
  values.columns.resize(columns);
  for (std::size_t column = 0; column < columns; ++column) {
    const double* place = &fit_.parameters.Values()[fit_.parameters.Varying()[columns_[column]]];
    const double original = *place;
    const double step = fit_.settings.DerivativeStep(original);
    steps_.push_back(step);
    double* cells = blockDerivatives_.data() + column * points;
    shifts_.push_back({place, original + step, cells});
    values.columns[column] = cells;
  }
}

ScriptFunction::RunAnswer Evaluator::EvaluateFormulaInParts(std::span<const double> x,
                                                            bool derivatives, BlockValues& values,
                                                            ScriptFunction::Parts parts) {
  const std::size_t points = x.size();
  values.fitted.resize(points);
  values.usable.resize(points);
  values.allUsable = false;
  shifts_.clear();
  if (derivatives) PrepareShifts(points, values);
  struct Taking {
    const Evaluator& evaluator;
    BlockValues& values;
    bool derivatives;
    ScriptFunction::Parts parts;
  } taking{*this, values, derivatives, parts};
  const auto take = [](void* context, std::int32_t first, std::int32_t count) {
    const Taking& run = *static_cast<const Taking*>(context);
    run.evaluator.MarkPart(run.values, run.derivatives, static_cast<std::size_t>(first),
                           static_cast<std::size_t>(count));
    run.parts.take(run.parts.context, first, count);
  };
  const ScriptFunction::RunAnswer answer =
      script_->EvaluateShiftedRun(x, values.fitted.data(), shifts_, {parts.rows, take, &taking});
  if (answer == ScriptFunction::RunAnswer::Refused) std::ranges::fill(values.usable, 0);
  return answer;
}

// A part's marks and differences: a point is usable where its value, each shifted value and each
// difference are. Usually every value is usable, and each column is checked as its differences
// are formed. True where every point is usable. On the thread that worked the part out: writes
// only the part's own places.
bool Evaluator::MarkPart(BlockValues& values, bool derivatives, std::size_t first,
                         std::size_t count) const {
  const double* fitted = values.fitted.data() + first;
  std::uint8_t* usable = values.usable.data() + first;
  bool all = AreAllUsable(fitted, count);
  for (std::size_t i = 0; i < count; ++i) {
    usable[i] = static_cast<std::uint8_t>(all || IsUsable(fitted[i]));
  }
  for (std::size_t column = 0; derivatives && column < shifts_.size(); ++column) {
    double* cells = shifts_[column].y + first;
    if (FormDifferences(cells, fitted, steps_[column], count)) continue;
    // Some point fails: each is looked at on its own.
    all = false;
    for (std::size_t i = 0; i < count; ++i) {
      usable[i] &= static_cast<std::uint8_t>(std::isfinite(cells[i]));
    }
  }
  return all;
}

// Where the core does not serve the block, each point on its own.
void Evaluator::DifferentiatePoints(std::span<const double> x, BlockValues& values) {
  const std::size_t points = x.size();
  const auto columns = static_cast<std::size_t>(jacobian_.Columns());
  blockDerivatives_.resize(columns * points);
  values.columns.resize(columns);
  values.allUsable = true;
  for (std::size_t i = 0; i < points; ++i) {
    variables_.front().x = x[i];
    const bool usable = EvaluateWithJacobian();
    values.usable[i] = static_cast<std::uint8_t>(usable);
    values.allUsable = values.allUsable && usable;
    values.fitted[i] = dependents_.front().fitted;
    for (std::size_t column = 0; column < columns; ++column) {
      blockDerivatives_[column * points + i] = jacobian_(0, static_cast<int>(column));
    }
  }
  for (std::size_t column = 0; column < columns; ++column) {
    values.columns[column] = blockDerivatives_.data() + column * points;
  }
}

double Evaluator::Peak(int peak) const {
  const double value = y_[2 + peak];
  if (!IsUsable(value)) return kMissingValue;
  const bool onBaseline =
      function_.IsYes(Keyword::PeaksWithBaseline) && function_.nDup >= 0 && function_.dupOffset > 1;
  return onBaseline ? value + fit_.parameters.Values()[map_[0]] : value;
}

double EvalDependentAtX(FitObject& fit, int dependent, int row, std::span<const double> x) {
  const int set = fit.data.FitSetOfDataset(dependent);
  const std::span<Independent> variables = fit.data.VariablesOf(set);
  for (std::size_t i = 0; i < std::min(x.size(), variables.size()); ++i) variables[i].x = x[i];
  if (std::ranges::any_of(variables, IsMissing, &Independent::x)) return kMissingValue;
  fit.iteration.curRow = row;
  return Evaluator(fit, set).EvaluateFitFunction() ? fit.data.dependents[dependent].fitted
                                                   : kMissingValue;
}

Vector FindXForValue(FitObject& fit, int dependent, double target) {
  const int set = fit.data.FitSetOfDataset(dependent);
  Independent& variable = fit.data.VariablesOf(set).front();
  Evaluator evaluator(fit, set);
  fit.iteration.curRow = -1;
  fit.data.RenewLoans();
  const auto sample = [&](double x) -> std::optional<Sample> {
    variable.x = x;
    if (!evaluator.EvaluateFitFunction()) return std::nullopt;
    return Sample{x, fit.data.dependents[dependent].fitted - target};
  };
  const auto sampleRow = [&](int row) -> std::optional<Sample> {
    if (fit.data.ReadFitDataRow(fit.host, set, row) == RowContent::NoX) return std::nullopt;
    return sample(variable.x);
  };

  Vector roots;
  const auto add = [&](std::optional<double> x) {
    if (x && roots.size() < kMaxRoots && (roots.empty() || roots.back() != *x)) roots.push_back(*x);
  };
  const auto [rows, step] = fit.data.sets[set];
  for (std::int64_t row = rows.first; row + 1 < rows.end; row += step) {
    const std::optional<Sample> low = sampleRow(static_cast<int>(row));
    const std::optional<Sample> high = sampleRow(static_cast<int>(row + 1));
    if (!low || !high) continue;
    if (low->excess == 0) add(low->x);
    if (high->excess == 0) add(high->x);
    if (low->excess != 0 && high->excess != 0 && (low->excess < 0) != (high->excess < 0)) {
      add(Bisect(sample, *low, *high, target));
    }
  }
  return roots;
}

}  // namespace kavolt::fit
