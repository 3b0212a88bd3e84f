#include "fit/pages/x_range_rows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "coreutil/number_text.h"
#include "fit/pages/parameter_rows.h"

namespace kavolt::fit {
namespace {

constexpr int kRangeColumns[] = {kRangeName, kRangeBeginEdit, kRangeEndEdit, kPointCountEdit};

std::optional<double> Evaluated(const FitObject& fit, const std::string& text) {
  if (std::optional<double> value = coreutil::ParseNumber(text)) return value;
  return fit.host.Evaluate(text);
}

}  // namespace

void ShowXRangeRows(platform::forms::Form& form, FitObject& fit, int n, bool enabled) {
  if (n < 0 || n >= fit.data.DependentCount()) return;
  const Dependent& dependent = fit.data.dependents[n];
  const auto variables = fit.data.VariablesOf(fit.data.FitSetOfDataset(n));
  for (int r = 0; r < kVisibleRanges; ++r) {
    const bool shown = r < static_cast<int>(variables.size());
    for (int id : kRangeColumns) {
      form.Show(id + r, shown);
      form.Enable(id + r, enabled);
      if (id != kRangeName) form.SetLimit(id + r, kRangeTextLimit);
    }
    if (!shown) continue;
    const Independent& variable = variables[r];
    form.SetText(kRangeName + r, variable.name);
    form.SetText(kRangeBeginEdit + r, coreutil::FormatNumber(variable.grid.range.begin));
    form.SetText(kRangeEndEdit + r, coreutil::FormatNumber(variable.grid.range.end));
    const int points =
        r == 0 && dependent.curvePoints > 0 ? dependent.curvePoints : variable.grid.points;
    form.SetText(kPointCountEdit + r, std::to_string(points));
  }
}

void EnableXRangeRows(platform::forms::Form& form, bool enabled) {
  for (int r = 0; r < kVisibleRanges; ++r)
    for (int id : kRangeColumns) form.Enable(id + r, enabled);
}

void ReadXRangeRows(const platform::forms::Form& form, FitObject& fit, int n) {
  if (n < 0 || n >= fit.data.DependentCount()) return;
  Dependent& dependent = fit.data.dependents[n];
  auto variables = fit.data.VariablesOf(fit.data.FitSetOfDataset(n));
  const int count = std::min<int>(kVisibleRanges, static_cast<int>(variables.size()));
  for (int r = 0; r < count; ++r) {
    Grid& grid = variables[r].grid;
    if (const auto begin = Evaluated(fit, form.Text(kRangeBeginEdit + r)))
      grid.range.begin = *begin;
    if (const auto end = Evaluated(fit, form.Text(kRangeEndEdit + r))) grid.range.end = *end;
    if (const auto points = PointCountOf(Evaluated(fit, form.Text(kPointCountEdit + r)))) {
      grid.points = *points;
      if (r == 0) dependent.curvePoints = *points;
    }
  }
}

}  // namespace kavolt::fit
