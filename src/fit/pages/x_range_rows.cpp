#include "fit/pages/x_range_rows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "coreutil/number_text.h"
#include "fit/pages/parameter_rows.h"

namespace kavolt::fit {
namespace {

constexpr int kRangeColumns[] = {kRangeName, kRangeBeginEdit, kRangeEndEdit, kPointCountEdit};

// A row's boxes are heard by its variable and their column's heading: "x Begin".
struct RangeColumnWord {
  int column;
  const char* word;
};
constexpr RangeColumnWord kRangeColumnWords[] = {
    {kRangeBeginEdit, "Begin"}, {kRangeEndEdit, "End"}, {kPointCountEdit, "Points"}};

int VariableCount(FitObject& fit, int n) {
  return static_cast<int>(fit.data.VariablesOf(fit.data.FitSetOfDataset(n)).size());
}

// The first variable in view when there are `count`: within the bar's range.
int LastFirst(int count) { return std::max(count - kVisibleRanges, 0); }

}  // namespace

void XRangeRows::Show(platform::forms::Form& form, FitObject& fit, int n, bool enabled) {
  if (n < 0 || n >= fit.data.DependentCount()) return;
  if (n != shownOf_) first_ = 0;
  shownOf_ = n;
  enabled_ = enabled;
  const Dependent& dependent = fit.data.dependents[n];
  const auto variables = fit.data.VariablesOf(fit.data.FitSetOfDataset(n));
  const int count = static_cast<int>(variables.size());
  first_ = std::clamp(first_, 0, LastFirst(count));
  form.Show(kRangeScrollBar, count > kVisibleRanges);
  form.SetScroll(kRangeScrollBar, LastFirst(count), first_);
  for (int r = 0; r < kVisibleRanges; ++r) {
    const int v = first_ + r;
    const bool shown = v < count;
    for (int id : kRangeColumns) {
      form.Show(id + r, shown);
      form.Enable(id + r, enabled);
      if (id != kRangeName) form.SetLimit(id + r, kRangeTextLimit);
    }
    if (!shown) continue;
    const Independent& variable = variables[v];
    form.SetText(kRangeName + r, variable.name);
    for (const auto& [column, word] : kRangeColumnWords)
      form.SetName(column + r, variable.name + " " + word);
    form.SetText(kRangeBeginEdit + r, coreutil::FormatNumber(variable.grid.range.begin));
    form.SetText(kRangeEndEdit + r, coreutil::FormatNumber(variable.grid.range.end));
    const int points =
        v == 0 && dependent.curvePoints > 0 ? dependent.curvePoints : variable.grid.points;
    form.SetText(kPointCountEdit + r, std::to_string(points));
  }
}

void XRangeRows::Hide(platform::forms::Form& form) {
  form.Show(kRangeScrollBar, false);
  for (int r = 0; r < kVisibleRanges; ++r)
    for (int id : kRangeColumns) form.Show(id + r, false);
}

void XRangeRows::Enable(platform::forms::Form& form, bool enabled) {
  enabled_ = enabled;
  for (int r = 0; r < kVisibleRanges; ++r)
    for (int id : kRangeColumns) form.Enable(id + r, enabled);
}

void XRangeRows::Read(platform::forms::Form& form, FitObject& fit, int n) {
  if (n < 0 || n >= fit.data.DependentCount() || n != shownOf_) return;
  Dependent& dependent = fit.data.dependents[n];
  auto variables = fit.data.VariablesOf(fit.data.FitSetOfDataset(n));
  const int count = static_cast<int>(variables.size());
  for (int r = 0; r < kVisibleRanges && first_ + r < count; ++r) {
    const int v = first_ + r;
    Grid& grid = variables[v].grid;
    if (const auto begin = NumberInBox(fit.host, form.Text(kRangeBeginEdit + r)))
      grid.range.begin = *begin;
    if (const auto end = NumberInBox(fit.host, form.Text(kRangeEndEdit + r))) grid.range.end = *end;
    if (const auto points = PointCountOf(NumberInBox(fit.host, form.Text(kPointCountEdit + r)))) {
      grid.points = *points;
      if (v == 0) dependent.curvePoints = *points;
    }
  }
  // A refused text goes, and the boxes show the values in use.
  Show(form, fit, n, enabled_);
}

bool XRangeRows::Scroll(platform::forms::Form& form, FitObject& fit, int id,
                        platform::forms::Notification notification) {
  if (id != kRangeScrollBar || notification != platform::forms::Notification::Scrolled)
    return false;
  if (shownOf_ < 0 || shownOf_ >= fit.data.DependentCount()) return true;
  // Reading shows the rows again, with the bar where they were.
  const int wanted = form.ScrollPosition(kRangeScrollBar);
  Read(form, fit, shownOf_);
  first_ = std::clamp(wanted, 0, LastFirst(VariableCount(fit, shownOf_)));
  Show(form, fit, shownOf_, enabled_);
  return true;
}

}  // namespace kavolt::fit
