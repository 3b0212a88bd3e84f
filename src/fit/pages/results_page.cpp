#include "fit/pages/results_page.h"

#include <fmt/format.h>

#include <utility>

#include "abi/missing.h"
#include "abi/worksheet_records.h"
#include "coreutil/distributions.h"
#include "coreutil/number_text.h"
#include "fit/engine/output/curve_maker.h"
#include "fit/engine/output/report.h"
#include "fit/engine/output/residuals.h"
#include "fit/engine/problem/evaluator.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/curve_commands.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_strings.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr std::size_t kLevelTextLimit = 32;
constexpr std::size_t kTypedLevelLimit = 2048;
constexpr std::size_t kValueTextLimit = 25;
constexpr std::size_t kWorksheetNameLimit = 25;
constexpr int kLabel = 2001;

constexpr Item kControls[] = {
    {kLabel, ControlKind::Label, "Dependent Variable", 0, {6, 4, 80, 9}},
    {kDependentList,
     ControlKind::ListBox,
     "",
     style::kMultiSelect | style::kVScroll,
     {6, 14, 80, 60}},
    {kConfidenceBand, ControlKind::Button, "Conf. Band", 0, {96, 14, 70, 14}},
    {kConfidenceLevel, ControlKind::Edit, "", style::kAutoHScroll, {172, 15, 70, 12}},
    {kPredictionBand, ControlKind::Button, "Pred. Band", 0, {96, 32, 70, 14}},
    {kPredictionLevel, ControlKind::Edit, "", style::kAutoHScroll, {172, 33, 70, 12}},
    {kResidualsPlot, ControlKind::Button, "Residuals Plot", 0, {96, 50, 70, 14}},
    {kParameterWorksheet, ControlKind::Button, "Param. Worksheet", 0, {96, 80, 70, 14}},
    {kWorksheetName, ControlKind::Edit, "", style::kAutoHScroll, {172, 81, 70, 12}},
    {kVarCovMatrix, ControlKind::Button, "Var-Cov Matrix", 0, {96, 98, 70, 14}},
    {kMatrixName, ControlKind::Edit, "", style::kAutoHScroll, {172, 99, 70, 12}},
    {kPasteToPlotButton, ControlKind::Button, "Paste Parameters to Plot", 0, {6, 122, 236, 14}},
    {kPasteToLogButton,
     ControlKind::Button,
     "Display Parameters in Results Log",
     0,
     {6, 140, 236, 14}},
    {kCalculateGroup, ControlKind::GroupBox, "Calculate:", 0, {6, 162, 238, 62}},
    {kCalculateLabel, ControlKind::Label, "Dep. Var. ", 0, {12, 176, 40, 9}},
    {kCalculatedDataset, ControlKind::DropList, "", 0, {56, 174, 100, 80}},
    {kXValue, ControlKind::Edit, "", style::kAutoHScroll, {12, 192, 90, 12}},
    {kFindY, ControlKind::Button, "Find Y", 0, {106, 191, 40, 14}},
    {kYValue, ControlKind::Edit, "", style::kAutoHScroll, {150, 192, 90, 12}},
    {kFindX, ControlKind::Button, "Find X", 0, {106, 207, 40, 14}},
};

constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

std::string ValueText(double value) { return coreutil::FormatNumber(value); }

}  // namespace

std::optional<double> LevelOf(std::optional<double> evaluated) {
  if (!evaluated.has_value() || IsMissing(*evaluated)) return std::nullopt;
  if (!(*evaluated > 0 && *evaluated < 1)) return std::nullopt;
  return evaluated;
}

const DialogTemplate& ResultsTemplate() { return kTemplate; }

ResultsPage::ResultsPage(FitObject& fit, PageWindow&) : fit_(fit) {}

void ResultsPage::OnInit() {
  for (const auto& [id, name] :
       {std::pair{kXValue, kXValueName}, std::pair{kYValue, kYValueName},
        std::pair{kConfidenceLevel, kConfidenceLevelName},
        std::pair{kPredictionLevel, kPredictionLevelName},
        std::pair{kWorksheetName, kWorksheetNameName}, std::pair{kMatrixName, kMatrixNameName}})
    form().SetName(id, name);
  form().SetText(kWorksheetName, kParametersName);
  form().SetText(kMatrixName, kVarCovName);
  std::vector<std::string> names;
  const int count = fit_.data.DependentCount();
  for (int n = 0; n < count; ++n) {
    const Dependent& dependent = fit_.data.dependents[n];
    std::string name = dependent.dataset != nullptr
                           ? fit_.host.DatasetName(dependent.dataset).value_or(dependent.name)
                           : dependent.name;
    if (fit_.data.SetCount() > 1 && count > 1) name += fmt::format("({})", n + 1);
    names.push_back(std::move(name));
  }
  form().SetItems(kDependentList, names);
  std::vector<int> all(names.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  form().SetSelections(kDependentList, std::move(all));
  for (int id : {kConfidenceLevel, kPredictionLevel})
    form().SetLimit(id, static_cast<int>(kLevelTextLimit));
  form().SetText(kConfidenceLevel, ValueText(fit_.settings.confLevel));
  form().SetText(kPredictionLevel, ValueText(fit_.settings.predLevel));
  const FitFuncDef* function = fit_.Function();
  if (function != nullptr && function->numIndep < 2) {
    form().SetItems(kCalculatedDataset, std::move(names));
    form().Select(kCalculatedDataset, 0);
  } else {
    for (int id :
         {kCalculatedDataset, kFindY, kYValue, kXValue, kFindX, kCalculateLabel, kCalculateGroup})
      form().Enable(id, false);
  }
  host().Focus(kDependentList);
}

std::optional<double> ResultsPage::Evaluate(int id, std::size_t limit) const {
  std::string text = form().Text(id);
  if (text.size() > limit) text.resize(limit);
  return NumberInBox(fit_.host, text);
}

// The half-widths follow the confidence level as it is typed.
void ResultsPage::UpdateHalfWidths() {
  const std::optional<double> level = LevelOf(Evaluate(kConfidenceLevel, kTypedLevelLimit));
  if (!level.has_value()) return;
  fit_.settings.confLevel = *level;
  const int points = fit_.statistics.chiSquare.points;
  const int varying = fit_.parameters.VaryingCount();
  if (points <= varying) return;
  const double t = coreutil::StudentQuantile((*level + 1) / 2, points - varying);
  for (int i = 0; i < fit_.parameters.Count(); ++i) {
    Parameter& parameter = fit_.parameters[i];
    parameter.halfWidth =
        IsMissing(t) || IsMissing(parameter.error) ? kMissingValue : parameter.error * t;
  }
}

std::vector<int> ResultsPage::SelectedDependents() const {
  std::vector<int> selected;
  for (int n : form().Selections(kDependentList))
    if (n >= 0 && n < fit_.data.DependentCount()) selected.push_back(n);
  return selected;
}

void ResultsPage::MakeBands(bool prediction) {
  const std::optional<double> level =
      LevelOf(Evaluate(prediction ? kPredictionLevel : kConfidenceLevel, kLevelTextLimit));
  if (!level.has_value()) return;
  (prediction ? fit_.settings.predLevel : fit_.settings.confLevel) = *level;
  const XMode mode = fit_.curves.xMode;
  const CurveKind kind = prediction ? CurveKind::Prediction : CurveKind::Confidence;
  FitError error = RequireFunctionAndData(fit_);
  if (error == FitError::None) error = PrepareEvaluation(fit_);
  if (error == FitError::None) error = PrepareBands(fit_, kind);
  for (int n : SelectedDependents()) {
    if (error != FitError::None) break;
    error = MakeFitCurve(fit_, kind, n);
  }
  fit_.curves.xMode = mode;
  if (error != FitError::None) fit_.errors.ReportFitError(fit_.host, error);
}

void ResultsPage::MakeResiduals() {
  for (int n : SelectedDependents()) {
    const FitError error = MakeResidualDataset(fit_, n);
    if (error == FitError::None) continue;
    fit_.errors.ReportFitError(fit_.host, error);
    return;
  }
}

// The typed name becomes one that a worksheet can have before it goes into the script, so that
// no statement can ride on it.
void ResultsPage::MakeParameterWorksheet() {
  std::string typed = form().Text(kWorksheetName);
  if (typed.size() > kWorksheetNameLimit) typed.resize(kWorksheetNameLimit);
  if (typed.empty()) typed = kParametersName;
  char name[abi::kTextCapacity];
  platform::CopyText(typed, name);
  fit_.host.Send(abi::Request::MakeWindowName, name, abi::WindowKind::Worksheet);
  fit_.host.RunScript(fmt::format("run.section(fit.kgs,ParaConf,{})", name));
}

void ResultsPage::ShowMatrix() {
  std::string name = form().Text(kMatrixName);
  if (name.empty()) name = kVarCovName;
  const FitError error = ShowVarCovMatrix(fit_, name);
  if (error != FitError::None) fit_.errors.ReportFitError(fit_.host, error);
}

void ResultsPage::FindY() {
  const std::optional<double> x = Evaluate(kXValue, kValueTextLimit);
  const int n = std::max(form().Selection(kCalculatedDataset), 0);
  if (!x.has_value() || IsMissing(*x) || n >= fit_.data.DependentCount() ||
      RequireFunction(fit_) != FitError::None || PrepareEvaluation(fit_) != FitError::None) {
    form().SetText(kYValue, "");
    host().Ask(kFitterCaption, kInvalidInput, {});
    return;
  }
  const double value = *x;
  form().SetText(kYValue, ValueText(EvalDependentAtX(fit_, n, fit_.iteration.curRow, {&value, 1})));
}

void ResultsPage::FindX() {
  const std::optional<double> y = Evaluate(kYValue, kValueTextLimit);
  const int n = std::max(form().Selection(kCalculatedDataset), 0);
  if (!y.has_value() || IsMissing(*y) || n >= fit_.data.DependentCount() ||
      RequireFunctionAndData(fit_) != FitError::None || PrepareEvaluation(fit_) != FitError::None) {
    form().SetText(kXValue, "");
    host().Ask(kFitterCaption, kInvalidInput, {});
    return;
  }
  std::string text;
  for (double x : FindXForValue(fit_, n, *y)) text += (text.empty() ? "" : ", ") + ValueText(x);
  form().SetText(kXValue, text);
}

void ResultsPage::OnCommand(int id, Notification notification) {
  if (id == kConfidenceLevel && notification == Notification::Changed) {
    UpdateHalfWidths();
    return;
  }
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kConfidenceBand:
    case kPredictionBand:
      MakeBands(id == kPredictionBand);
      return;
    case kParameterWorksheet:
      MakeParameterWorksheet();
      return;
    case kVarCovMatrix:
      ShowMatrix();
      return;
    case kResidualsPlot:
      MakeResiduals();
      return;
    case kPasteToPlotButton:
    case kPasteToLogButton:
      if (fit_.Function() != nullptr)
        WriteFitReport(fit_, id == kPasteToPlotButton ? ReportTarget::Plot : ReportTarget::Log);
      return;
    case kFindY:
      FindY();
      return;
    case kFindX:
      FindX();
      return;
    default:
      return;
  }
}

bool ResultsPage::ReadBack() {
  if (const auto level = LevelOf(Evaluate(kConfidenceLevel, kLevelTextLimit)))
    fit_.settings.confLevel = *level;
  if (const auto level = LevelOf(Evaluate(kPredictionLevel, kLevelTextLimit)))
    fit_.settings.predLevel = *level;
  return true;
}

bool ResultsPage::Close() { return ReadBack(); }

}  // namespace kavolt::fit
