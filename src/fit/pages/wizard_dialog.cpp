#include "fit/pages/wizard_dialog.h"

#include <algorithm>
#include <array>
#include <vector>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/run/dataset_selection.h"
#include "fit/pages/constraints_page.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/run_failure.h"
#include "fit/pages/session_log.h"

namespace kavolt::fit {
namespace {

using platform::forms::ColumnType;
using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::ListColumn;
using platform::forms::ListModel;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr ControlTemplate kWizardControls[] = {
    {kWizardChiSquare, ControlKind::Button, "Chi Sqr", 0, {5, 5, 68, 14}},
    {kWizardOneIteration, ControlKind::Button, "1 Iter.", 0, {5, 22, 68, 14}},
    {kWizardIterations, ControlKind::Button, "??? Iter.", 0, {5, 39, 68, 14}},
    {kWizardSimplex, ControlKind::Button, "??? Simplex Iter.", 0, {5, 56, 68, 14}},
    {kWizardConstraints, ControlKind::Button, "&Constraints...", 0, {77, 5, 68, 14}},
    {kWizardRefresh, ControlKind::Button, "&Refresh", 0, {77, 22, 68, 14}},
    {kWizardPrint, ControlKind::Button, "&Print", 0, {77, 39, 68, 14}},
    {platform::forms::kOk, ControlKind::DefaultButton, "OK", 0, {77, 56, 68, 14}},
    {kWizardLog,
     ControlKind::Edit,
     "",
     style::kMultiline | style::kReadOnly | style::kVScroll | style::kLog,
     {150, 5, 152, 65}},
    {kWizardList, ControlKind::Custom, "", 0, {5, 76, 297, 210}, kParamListClass},
};
constexpr DialogTemplate kWizardTemplate{
    "Parameter", {307, 291}, {}, kWizardControls, platform::forms::style::kMinimizeBox};

constexpr ControlTemplate kConstraintsControls[] = {
    {kGeneralConstraintsText,
     ControlKind::Edit,
     "",
     style::kMultiline | style::kVScroll | style::kAutoHScroll,
     {7, 7, 202, 62}},
    {kGeneralConstraintsEnable, ControlKind::CheckBox, "Enable", 0, {7, 74, 50, 10}},
    {-1, ControlKind::Label, "Ctrl-Enter for new line", 0, {62, 75, 90, 9}},
    {kGeneralConstraintsRemove, ControlKind::Button, "&Remove", style::kHidden, {159, 72, 50, 14}},
    {platform::forms::kOk, ControlKind::DefaultButton, "OK", 0, {48, 91, 50, 14}},
    {platform::forms::kCancel, ControlKind::Button, "&Cancel", 0, {118, 91, 50, 14}},
};
constexpr DialogTemplate kConstraintsTemplate{
    "Set General Linear Constraints", {216, 111}, {}, kConstraintsControls};

constexpr int kValueEditor = 2012;
constexpr int kLowerEditor = 2013;
constexpr int kUpperEditor = 2014;

struct ColumnSpec {
  int title;
  ColumnType type;
  int editor;  // 0 for a column that is not edited
};
constexpr std::array<ColumnSpec, kSharedColumn + 1> kColumns{{
    {28052, ColumnType::Text, 0},
    {28053, ColumnType::Real, kValueEditor},
    {28058, ColumnType::Real, 0},
    {28054, ColumnType::CheckBox, 0},
    {28056, ColumnType::Real, kLowerEditor},
    {28057, ColumnType::Real, kUpperEditor},
    {28059, ColumnType::Real, 0},
    {28063, ColumnType::Real, 0},
    {28064, ColumnType::Real, 0},
    {28055, ColumnType::CheckBox, 0},
}};

struct StringEntry {
  int id;
  std::string_view text;
};
constexpr StringEntry kStrings[] = {
    {28052, "Name"},         {28053, "Value"},        {28054, "Fixed"}, {28055, "Shared"},
    {28056, "Lower Bound"},  {28057, "Upper Bound"},  {28058, "Error"}, {28059, "Dependency"},
    {28063, "LConf. Limit"}, {28064, "UConf. Limit"},
};

constexpr std::string_view kLogRule = "---------------\r\n";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view Text(int id) {
  for (const StringEntry& entry : kStrings)
    if (entry.id == id) return entry.text;
  return {};
}

// The parameter that a row shows: the one it names, else the one at its place.
int ParameterOfRow(const ListModel& list, const FitObject& fit, int row) {
  const std::string_view name = list.CellText(row, kNameColumn);
  const int count = fit.parameters.Count();
  if (row < count && fit.parameters[row].name == name) return row;
  for (int p = 0; p < count; ++p)
    if (!name.empty() && fit.parameters[p].name == name) return p;
  return row < count ? row : -1;
}

void SetIfKnown(ListModel& list, int row, int column, double value) {
  if (!IsMissing(value)) list.SetCellText(row, column, coreutil::FormatNumber(value));
}

void FillRow(ListModel& list, const FitObject& fit, int row, int p) {
  const Parameter& parameter = fit.parameters[p];
  const double value = fit.parameters.Values()[static_cast<std::size_t>(p)];
  list.SetCellText(row, kNameColumn, parameter.name);
  // A missing value shows as "--", as everywhere else, rather than as a cell that seems unfilled.
  list.SetCellText(row, kValueColumn, coreutil::FormatNumber(value));
  if (parameter.lower.on) SetIfKnown(list, row, kLowerColumn, parameter.lower.value);
  if (parameter.upper.on) SetIfKnown(list, row, kUpperColumn, parameter.upper.value);
  SetIfKnown(list, row, kErrorColumn, parameter.error);
  SetIfKnown(list, row, kDependencyColumn, parameter.dependency);
  list.SetCellText(row, kFixedColumn, parameter.varies ? "0" : "1");
  // A fixed parameter has no confidence limits, whatever half-width an earlier run left it.
  if (!parameter.varies) {
    list.SetCellText(row, kLowerLimitColumn, "");
    list.SetCellText(row, kUpperLimitColumn, "");
  } else if (!IsMissing(parameter.halfWidth)) {
    list.SetCellText(row, kLowerLimitColumn, coreutil::FormatNumber(value - parameter.halfWidth));
    list.SetCellText(row, kUpperLimitColumn, coreutil::FormatNumber(value + parameter.halfWidth));
  }
}

// A bound's new value, on when it is a number.
void TakeBound(Bound& bound, std::string_view text) {
  bound.value = ParseCellNumber(text);
  bound.on = !IsMissing(bound.value);
}

void TakeRow(const ListModel& list, FitObject& fit, int row, int p) {
  Parameter& parameter = fit.parameters[p];
  fit.parameters.Values()[static_cast<std::size_t>(p)] =
      ParseCellNumber(list.CellText(row, kValueColumn));
  TakeBound(parameter.lower, list.CellText(row, kLowerColumn));
  TakeBound(parameter.upper, list.CellText(row, kUpperColumn));
  parameter.varies = !list.IsChecked(row, kFixedColumn);
}

constexpr std::int32_t kMaxPlacementLength = 360;

}  // namespace

const DialogTemplate& WizardTemplate() { return kWizardTemplate; }
const DialogTemplate& GeneralConstraintsTemplate() { return kConstraintsTemplate; }

double ParseCellNumber(std::string_view text) {
  const double number = coreutil::LeadingNumber(text);
  if (number != 0) return number;
  return text.starts_with('0') ? 0.0 : kMissingValue;
}

void BuildParamColumns(ListModel& list, bool shared) {
  list.DeleteAllColumns();
  const int count = shared ? kSharedColumn + 1 : kSharedColumn;
  for (int c = 0; c < count; ++c) {
    const ColumnSpec& spec = kColumns[static_cast<std::size_t>(c)];
    const int width = list.SavedColumnWidth(c);
    const std::string title(Text(spec.title));
    if (spec.type == ColumnType::CheckBox) {
      list.InsertColumn(ListColumn::CheckBox(width, title));
    } else if (spec.editor != 0) {
      ListColumn column = ListColumn::EditBox(static_cast<std::int32_t>(spec.type), width, title);
      column.editorId = spec.editor;
      list.InsertColumn(std::move(column));
    } else {
      list.InsertColumn(ListColumn(static_cast<std::int32_t>(spec.type), width, title));
    }
  }
}

void RefreshParamList(ListModel& list, const FitObject& fit) {
  const int count = fit.parameters.Count();
  if (list.RowCount() != count) {
    list.DeleteAllRows();
    for (int r = 0; r < count; ++r)
      if (list.InsertRow() < 0) break;
  }
  const int rows = std::min(list.RowCount(), count);
  std::vector<int> shown(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) shown[static_cast<std::size_t>(r)] = ParameterOfRow(list, fit, r);
  for (int r = 0; r < rows; ++r) {
    if (const int p = shown[static_cast<std::size_t>(r)]; p >= 0) FillRow(list, fit, r, p);
  }
}

bool ApplyParamCell(const ListModel& list, FitObject& fit, int row, int column) {
  const int p = ParameterOfRow(list, fit, row);
  if (p < 0 || row >= list.RowCount()) return false;
  Parameter& parameter = fit.parameters[p];
  const std::string_view text = list.CellText(row, column);
  switch (column) {
    case kValueColumn:
      fit.parameters.Values()[static_cast<std::size_t>(p)] = ParseCellNumber(text);
      return true;
    case kLowerColumn:
      TakeBound(parameter.lower, text);
      return true;
    case kUpperColumn:
      TakeBound(parameter.upper, text);
      return true;
    case kFixedColumn:
      parameter.varies = !list.IsChecked(row, column);
      return true;
    default:
      return false;
  }
}

void ReadBackParamList(const ListModel& list, FitObject& fit) {
  const int rows = std::min(list.RowCount(), fit.parameters.Count());
  std::vector<int> shown;
  for (int r = 0; r < rows; ++r) shown.push_back(ParameterOfRow(list, fit, r));
  for (int r = 0; r < rows; ++r) {
    if (const int p = shown[static_cast<std::size_t>(r)]; p >= 0) TakeRow(list, fit, r, p);
  }
}

void SavePlacement(platform::IniFile& ini, std::string_view key,
                   const platform::forms::WindowRect& rect, ShowState state, bool withShowState) {
  if (!withShowState && state != ShowState::Normal) return;
  if (state == ShowState::Maximized) {
    ini.SetValue(kWinPosSection, kShowStateKey, "3");
    return;
  }
  if (state == ShowState::Minimized) return;
  if (withShowState) ini.SetValue(kWinPosSection, kShowStateKey, "1");
  ini.SetValue(kWinPosSection, key, platform::forms::FormatRect(rect));
}

std::optional<platform::forms::WindowRect> RestorePlacement(
    const platform::IniFile& ini, std::string_view key,
    const platform::forms::ScreenMetrics& screen) {
  std::string text(ini.Value(kWinPosSection, key).value_or("").substr(0, kMaxPlacementLength));
  if (text.empty()) return std::nullopt;
  platform::forms::WindowRect rect = platform::forms::ParseRect(text);
  if (!platform::forms::FitRectToScreen(rect, false, screen)) return std::nullopt;
  return rect;
}

void WizardParamDialog::OnInit() {
  if (fit_ == nullptr) return;
  const int count = fit_->settings.maxIter;
  form().SetText(kWizardIterations, IterationsCaption(count));
  form().SetText(kWizardSimplex, SimplexIterationsCaption(count));
  const FitFuncDef* function = fit_->Function();
  BuildParamColumns(*list_, function != nullptr && function->nDup >= 0);
  Refresh();
  if (!IsMissing(fit_->statistics.chiSquare.reduced)) {
    Append(ReducedChiSquare());
    Append(kLineEnd);
    Append(kLogRule);
  }
}

std::string WizardParamDialog::ReducedChiSquare() const {
  return coreutil::FormatNumber(fit_->statistics.chiSquare.reduced);
}

void WizardParamDialog::Append(std::string_view text) {
  form().SetText(kWizardLog, form().Text(kWizardLog) + std::string(text));
}

std::string WizardParamDialog::Log() const { return form().Text(kWizardLog); }

void WizardParamDialog::Refresh() {
  filling_ = true;
  RefreshParamList(*list_, *fit_);
  filling_ = false;
  window_.ShowList();
}

void WizardParamDialog::OnCellChanged(int row, int column) {
  if (filling_ || fit_ == nullptr) return;
  if (ApplyParamCell(*list_, *fit_, row, column)) {
    fit_->statistics.stale = true;
    if (column != kFixedColumn) Refresh();
    window_.ParametersChanged();
  }
}

void WizardParamDialog::OnIterate() {
  if (fit_ != nullptr) Refresh();
}

void WizardParamDialog::Notify(std::string_view text) {
  if (fit_ == nullptr) return;
  if (!text.empty()) {
    Append(text);
    Append(kLineEnd);
    return;
  }
  if (!IsMissing(fit_->statistics.chiSquare.reduced)) {
    Append(ReducedChiSquare());
    Append(kLineEnd);
    Append(kLogRule);
  }
}

std::optional<FitError> WizardParamDialog::RunIterations(RunKind kind, int count) {
  Page page = Page::Wizard;
  window_.StandInForPage(true);
  const bool selected = SelectFitDatasets(*fit_, Questions::Ask, page);
  window_.StandInForPage(false);
  if (!selected || !fit_->data.ValidateFitDatasets(fit_->host)) {
    host().Ask(kFitterCaption, kNoDatasetMessage, {});
    return std::nullopt;
  }
  window_.WatchRun(true);
  const FitError result =
      RunFitIterations(*fit_, {.kind = kind, .count = static_cast<double>(count)});
  window_.WatchRun(false);
  Refresh();
  window_.ParametersChanged();
  fit_->host.RunScript(kWizardOnIterate);
  return result;
}

void WizardParamDialog::Iterate(int button, RunKind kind, int count) {
  const std::optional<FitError> result = RunIterations(kind, count);
  if (!result.has_value()) return;
  // The log takes the failure's words before the report uses them up.
  AppendIterationLog(button, *result);
  if (*result != FitError::None && *result != FitError::Stopped)
    ReportRunFailure(*fit_, *result, host());
}

void WizardParamDialog::AppendIterationLog(int button, FitError result) {
  const SessionRun run = button == kWizardSimplex     ? SessionRun::Simplex
                         : button == kWizardChiSquare ? SessionRun::ChiSquare
                                                      : SessionRun::Iterations;
  std::string log = std::string(RunTitle(run)) + std::string(kLineEnd);
  const std::string chiSquare = ReducedChiSquare();
  const std::optional<std::string> failure = FailureWords(*fit_, result);
  if (failure.has_value() && !ReachedChiSquare(result, fit_->iteration.nIter)) {
    log += *failure + std::string(kLineEnd);
  } else if (run == SessionRun::ChiSquare) {
    log += ChiSquareLine(chiSquare);
  } else {
    log += ProgressLines(fit_->iteration.nIter, chiSquare);
  }
  log += kLogRule;
  Append(log);
}

void WizardParamDialog::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  if (fit_ == nullptr) {
    if (id == platform::forms::kOk || id == platform::forms::kCancel) window_.CloseDialog();
    return;
  }
  const int count = fit_->settings.maxIter;
  switch (id) {
    case kWizardChiSquare:
      Iterate(id, RunKind::Iterate, 0);
      return;
    case kWizardOneIteration:
      Iterate(id, RunKind::Iterate, 1);
      return;
    case kWizardIterations:
      Iterate(id, RunKind::Iterate, count);
      return;
    case kWizardSimplex:
      Iterate(id, RunKind::Simplex, count);
      return;
    case kWizardConstraints:
      window_.RunConstraintsDialog();
      return;
    case kWizardRefresh:
      OnIterate();
      Notify({});
      return;
    case kWizardPrint:
      window_.PrintList();
      return;
    case platform::forms::kOk:
      window_.SavePlacement();
      ReadBackParamList(*list_, *fit_);
      window_.ParametersChanged();
      window_.CloseDialog();
      return;
    case platform::forms::kCancel:
      window_.CloseDialog();
      return;
    default:
      return;
  }
}

void GeneralConstraintsDialog::OnInit() {
  edited_ = false;
  form().SetName(kGeneralConstraintsText, kGeneralConstraintsName);
  if (const FitFuncDef* function = fit_.Function()) {
    form().SetText(kGeneralConstraintsText, function->constraints);
    form().SetChecked(kGeneralConstraintsEnable, function->useConstraints == Keyword::On);
  }
  host().Focus(kGeneralConstraintsText);
}

void GeneralConstraintsDialog::OnCommand(int id, Notification notification) {
  if (id == kGeneralConstraintsText && notification == Notification::Changed) {
    edited_ = true;
    return;
  }
  if (notification != Notification::Clicked || id == kGeneralConstraintsRemove) return;
  if (id == platform::forms::kOk) {
    if (FitFuncDef* function = fit_.Function()) {
      const Keyword use = form().IsChecked(kGeneralConstraintsEnable) ? Keyword::On : Keyword::Off;
      bool changed = false;
      if (use != function->useConstraints) {
        function->useConstraints = use;
        function->isModified = changed = true;
      }
      if (edited_)
        changed |=
            function->SetField(&FitFuncDef::constraints, form().Text(kGeneralConstraintsText));
      // The next run reads the constraints anew.
      if (changed) fit_.statistics.stale = true;
    }
  }
  Presenter::OnCommand(id, notification);
}

}  // namespace kavolt::fit
