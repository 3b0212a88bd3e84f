#include "fit/pages/simulate_page.h"

#include <algorithm>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/session_page.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr int kLabel = 2001;
constexpr char kFirstLetter = 'B';
constexpr char kLastLetter = 'Y';

constexpr Item kControls[] = {
    {kLabel, ControlKind::Label, "Func Dataset Name", 0, {6, 6, 70, 9}},
    {kCurveName, ControlKind::Edit, "", style::kAutoHScroll, {80, 4, 90, 12}},
    {kCreateCurve, ControlKind::DefaultButton, "Create Curve", 0, {180, 3, 64, 14}},
    {kLabel + 1, ControlKind::Label, "Dependent Variables", 0, {6, 22, 80, 9}},
    {kSimulatedDependents, ControlKind::ListBox, "", style::kVScroll, {6, 32, 80, 40}},
    {kLabel + 2, ControlKind::Label, "Param", 0, {96, 22, 50, 9}},
    {kLabel + 3, ControlKind::Label, "Value", 0, {150, 22, 90, 9}},
    {kNameStatic, ControlKind::Label, "", 0, {96, 34, 50, 9}},
    {kValueEdit, ControlKind::Edit, "", style::kAutoHScroll, {150, 32, 84, 12}},
    {kNameStatic + 1, ControlKind::Label, "", 0, {96, 49, 50, 9}},
    {kValueEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {150, 47, 84, 12}},
    {kNameStatic + 2, ControlKind::Label, "", 0, {96, 64, 50, 9}},
    {kValueEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {150, 62, 84, 12}},
    {kNameStatic + 3, ControlKind::Label, "", 0, {96, 79, 50, 9}},
    {kValueEdit + 3, ControlKind::Edit, "", style::kAutoHScroll, {150, 77, 84, 12}},
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {236, 32, 8, 57}},
    {kHistoryBack, ControlKind::Button, "<", 0, {96, 94, 20, 13}},
    {kHistoryForward, ControlKind::Button, ">", 0, {118, 94, 20, 13}},
    {kUniformX, ControlKind::RadioButton, "Uniform X", style::kGroup, {6, 114, 80, 10}},
    {kSameX, ControlKind::RadioButton, "Same X as Fitting Data", 0, {90, 114, 100, 10}},
    {kMatrixForm, ControlKind::CheckBox, "Matrix Form", 0, {194, 114, 50, 10}},
    {kLabel + 4, ControlKind::Label, "Variable", 0, {6, 130, 50, 9}},
    {kLabel + 5, ControlKind::Label, "Begin", 0, {60, 130, 60, 9}},
    {kLabel + 6, ControlKind::Label, "End", 0, {124, 130, 60, 9}},
    {kLabel + 7, ControlKind::Label, "Points", 0, {188, 130, 56, 9}},
    {kRangeName, ControlKind::Label, "", 0, {6, 143, 50, 9}},
    {kRangeBeginEdit, ControlKind::Edit, "", style::kAutoHScroll, {60, 141, 60, 12}},
    {kRangeEndEdit, ControlKind::Edit, "", style::kAutoHScroll, {124, 141, 60, 12}},
    {kPointCountEdit, ControlKind::Edit, "", style::kAutoHScroll, {188, 141, 46, 12}},
    {kRangeName + 1, ControlKind::Label, "", 0, {6, 158, 50, 9}},
    {kRangeBeginEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {60, 156, 60, 12}},
    {kRangeEndEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {124, 156, 60, 12}},
    {kPointCountEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {188, 156, 46, 12}},
    {kRangeName + 2, ControlKind::Label, "", 0, {6, 173, 50, 9}},
    {kRangeBeginEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {60, 171, 60, 12}},
    {kRangeEndEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {124, 171, 60, 12}},
    {kPointCountEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {188, 171, 46, 12}},
    {kRangeScrollBar, ControlKind::ScrollBar, "", 0, {236, 141, 8, 42}},
};

constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

}  // namespace

std::string NextSimulatedCurveName(const FitObject& fit) {
  std::string base = fit.bound != nullptr ? fit.bound->name : std::string("SIMULATE");
  if (base.size() > kCurveNameBase) base.resize(kCurveNameBase);
  std::string name;
  for (char letter = kFirstLetter; letter <= kLastLetter; ++letter) {
    name = base + "_" + letter;
    if (fit.host.FindDataset(name) == nullptr) break;
  }
  return name;
}

const DialogTemplate& SimulateTemplate() { return kTemplate; }

SimulatePage::SimulatePage(FitObject& fit, PageWindow&)
    : fit_(fit), grid_(RowLayout::Simulate, {}) {}

void SimulatePage::OnInit() {
  form().SetLimit(kCurveName, kCurveNameLimit);
  form().SetText(kCurveName, NextSimulatedCurveName(fit_));
  std::vector<std::string> names;
  for (const Dependent& dependent : fit_.data.dependents) names.push_back(dependent.name);
  form().SetItems(kSimulatedDependents, std::move(names));
  form().Select(kSimulatedDependents, 0);
  ShowCurveOptions(0);
  FillRows();
  const auto values = fit_.parameters.Values();
  history_.Begin(fit_.statistics.chiSquare.reduced, values);
  EnableHistoryButtons();
  host().Focus(kCurveName);
}

int SimulatePage::SelectedDependent() const {
  const int n = form().Selection(kSimulatedDependents);
  return n >= 0 && n < fit_.data.DependentCount() ? n : -1;
}

void SimulatePage::ShowCurveOptions(int n) {
  if (n < 0 || n >= fit_.data.DependentCount()) return;
  rangesOf_ = n;
  const Dependent& dependent = fit_.data.dependents[n];
  const bool uniform = dependent.curveSpacing != Keyword::SameX;
  form().SetChecked(kUniformX, uniform);
  form().SetChecked(kSameX, !uniform);
  const FitFuncDef* function = fit_.Function();
  form().Enable(kMatrixForm, function != nullptr && function->numIndep >= 2);
  form().SetChecked(kMatrixForm, dependent.spansGrid);
  ranges_.Show(form(), fit_, n, uniform);
}

void SimulatePage::ReadRanges(int n) { ranges_.Read(form(), fit_, n); }

// The rows stay scrolled where they were.
void SimulatePage::FillRows() {
  const int first = grid_.FirstVisible();
  shown_ = SessionRowsOf(fit_);
  grid_ = ParameterGrid(RowLayout::Simulate, shown_);
  grid_.Fill(form());
  grid_.ShowFrom(form(), first);
}

void SimulatePage::ApplyRows() {
  grid_.Read(form());
  const AppliedRows applied = ApplySessionRows(fit_, shown_, grid_.Rows());
  if (const std::string refusal = RefusalText(applied); !refusal.empty())
    host().ShowStatus(refusal);
  if (applied.changed) {
    history_.Push(fit_.statistics.chiSquare.reduced, fit_.parameters.Values());
    EnableHistoryButtons();
  }
  FillRows();
}

void SimulatePage::ShowParameters() {
  if (Attached()) FillRows();
}

void SimulatePage::ReadParameters() {
  if (Attached()) ApplyRows();
}

void SimulatePage::EnableHistoryButtons() {
  form().Enable(kHistoryBack, history_.CanGoBack());
  form().Enable(kHistoryForward, history_.CanGoForward());
}

void SimulatePage::StepHistory(bool back) {
  const int count = fit_.parameters.Count();
  const auto set = back ? history_.Back(count) : history_.Forward(count);
  if (set.has_value()) std::ranges::copy(set->values, fit_.parameters.Values().begin());
  FillRows();
  EnableHistoryButtons();
}

// The curve is made under the name that the page shows.
void SimulatePage::CreateCurve() {
  ApplyRows();
  const int n = SelectedDependent();
  if (n < 0) return;
  ReadRanges(n);
  FitError error = RequireFunction(fit_);
  if (error == FitError::None) error = PrepareEvaluation(fit_);
  // Unless the settings let the curve go with the page the user is on, the fit's data come forward.
  if (error == FitError::None && (fit_.settings.simulateOnPage == Keyword::No ||
                                  ActiveWindowKind(fit_) != WindowKind::Worksheet))
    ActivateFitGraph(fit_);
  if (error == FitError::None) {
    const platform::ScopedValue simulating(fit_.curves.simulating, true);
    error = MakeFitCurve(fit_, CurveKind::Fit, n, form().Text(kCurveName));
  }
  if (error != FitError::None) {
    fit_.errors.ReportFitError(fit_.host, error);
    return;
  }
  form().SetText(kCurveName, NextSimulatedCurveName(fit_));
  fit_.host.RunScript("rescale");
}

void SimulatePage::OnCommand(int id, Notification notification) {
  if (ScrollRows(id, notification) || ranges_.Scroll(form(), fit_, id, notification)) return;
  if (id == kSimulatedDependents) {
    if (notification != Notification::SelectionChanged) return;
    ReadRanges(rangesOf_);
    ShowCurveOptions(SelectedDependent());
    form().SetText(kCurveName, NextSimulatedCurveName(fit_));
    return;
  }
  if (notification != Notification::Clicked) return;
  const int n = SelectedDependent();
  switch (id) {
    case kHistoryBack:
    case kHistoryForward:
      StepHistory(id == kHistoryBack);
      return;
    case kMatrixForm:
      if (n < 0) return;
      ReadRanges(n);
      fit_.data.dependents[n].spansGrid = !fit_.data.dependents[n].spansGrid;
      ShowCurveOptions(n);
      return;
    case kCreateCurve:
      CreateCurve();
      return;
    case kUniformX:
    case kSameX:
      if (n < 0) return;
      ReadRanges(n);
      fit_.data.dependents[n].curveSpacing =
          form().IsChecked(kUniformX) ? Keyword::UniformOnScale : Keyword::SameX;
      ShowCurveOptions(n);
      return;
    default:
      return;
  }
}

bool SimulatePage::ReadBack() {
  ApplyRows();
  ReadRanges(rangesOf_);
  return true;
}

bool SimulatePage::Close() {
  const bool read = ReadBack();
  history_.Free();
  return read;
}

}  // namespace kavolt::fit
