#include "fit/pages/dataset_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/run/dataset_assignment.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_window_model.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr int kLabel = 2001;  // the headings, which have no commands
constexpr int kSelectFunctionButtonId = 346;
constexpr int kMoreButtonId = 1902;
constexpr std::size_t kDisplayNameLimit = 64;
constexpr std::size_t kListNameLimit = 35;
constexpr std::string_view kRowRangeText = "<= Row <=";
constexpr std::string_view kValueRangeText = "<= X <=";
constexpr std::string_view kSharedMark = "\tShared";
constexpr int kLargestRow = 100'000'000;

constexpr Item kAdvanced[] = {
    {kLabel, ControlKind::Label, "Variables", 0, {6, 4, 60, 9}},
    {kDatasetsHeading, ControlKind::Label, "Datasets", 0, {80, 4, 50, 9}},
    {kRangeHeading, ControlKind::Label, "Fitting Range", 0, {150, 4, 60, 9}},
    {kRelationList, ControlKind::ListBox, "", style::kVScroll, {6, 14, 238, 50}},
    {kLabel + 3, ControlKind::Label, "Available Datasets", 0, {6, 68, 80, 9}},
    {kDatasetList, ControlKind::ListBox, "", style::kVScroll, {6, 78, 100, 84}},
    {kCurrentFolderOnly, ControlKind::CheckBox, "Show current &folder only", 0, {6, 165, 100, 10}},
    {kRangeBegin, ControlKind::Edit, "", style::kAutoHScroll, {112, 80, 40, 12}},
    {kRangeToggle, ControlKind::Button, "<= Row <=", 0, {155, 80, 40, 12}},
    {kRowRangeLabel, ControlKind::Label, "<= Row <=", style::kCenter, {155, 82, 40, 9}},
    {kRangeEnd, ControlKind::Edit, "", style::kAutoHScroll, {198, 80, 46, 12}},
    {kStepLabel, ControlKind::Label, "Fitting Step Size (1=all)", 0, {112, 98, 86, 9}},
    {kStepSize, ControlKind::Edit, "", style::kAutoHScroll, {198, 96, 46, 12}},
    {kAssign, ControlKind::Button, "Assign", 0, {112, 114, 60, 14}},
    {kAssignX, ControlKind::Button, "Assign X", 0, {184, 114, 60, 14}},
    {kMultipleDatasets, ControlKind::CheckBox, "Fit Multiple Datasets", 0, {112, 134, 90, 10}},
    {kAddData, ControlKind::Button, "Add Data", 0, {112, 148, 60, 14}},
    {kRemoveData, ControlKind::Button, "Remove Data", 0, {184, 148, 60, 14}},
    {kSharingLabel,
     ControlKind::Label,
     "Parameter Sharing (Double Click to toggle)",
     0,
     {6, 178, 200, 9}},
    {kSharingList, ControlKind::ListBox, "", style::kVScroll, {6, 188, 238, 38}},
};

constexpr Item kBasic[] = {
    {kLabel, ControlKind::Label, "Variables", 0, {3, 1, 50, 9}},
    {kDatasetsHeading, ControlKind::Label, "Datasets", 0, {70, 1, 50, 9}},
    {kRangeHeading, ControlKind::Label, "Fitting Range", 0, {130, 1, 60, 9}},
    {kRelationList, ControlKind::ListBox, "", style::kVScroll, {3, 10, 194, 28}},
    {kDatasetList, ControlKind::ListBox, "", style::kVScroll, {3, 41, 70, 26}},
    {kCurrentFolderOnly, ControlKind::CheckBox, "Show current &folder only", 0, {3, 69, 100, 10}},
    {kRangeBegin, ControlKind::Edit, "", style::kAutoHScroll, {77, 41, 40, 12}},
    {kRangeToggle, ControlKind::Button, "<= Row <=", 0, {119, 41, 36, 12}},
    {kRowRangeLabel, ControlKind::Label, "<= Row <=", style::kCenter, {119, 43, 36, 9}},
    {kRangeEnd, ControlKind::Edit, "", style::kAutoHScroll, {157, 41, 40, 12}},
    {kStepLabel, ControlKind::Label, "Fitting Step Size (1=all)", 0, {77, 57, 90, 9}},
    {kStepSize, ControlKind::Edit, "", style::kAutoHScroll, {169, 55, 28, 12}},
    {kAssign, ControlKind::Button, "Assign", 0, {105, 68, 45, 12}},
    {kAssignX, ControlKind::Button, "Assign X", 0, {152, 68, 45, 12}},
    {kSelectFunctionButtonId, ControlKind::Button, "Select Function...", 0, {3, 82, 95, 11}},
    {kStartFitting, ControlKind::Button, "Start Fitting...", 0, {101, 82, 96, 11}},
    {kMoreButtonId, ControlKind::Button, "More...", 0, {3, 94, 95, 11}},
    {kCloseWindow, ControlKind::Button, "Close", 0, {101, 94, 96, 11}},
};

constexpr DialogTemplate kAdvancedTemplate{"", {250, 231}, {}, kAdvanced};
constexpr DialogTemplate kBasicTemplate{"", {200, 105}, {}, kBasic};

std::string Truncated(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string RowsText(abi::RowRange rows) {
  return fmt::format("\t({}...{})", rows.first + 1, rows.end);
}

}  // namespace

abi::RowRange FittedRows(const FitData& data, int n) {
  const Dependent& dependent = data.dependents[n];
  abi::RowRange rows = dependent.rows;
  const std::size_t v = static_cast<std::size_t>(data.FitSetOfDataset(n) * data.VariablesPerSet() +
                                                 dependent.mainVariable);
  if (v >= data.variables.size()) return rows;
  const Independent& variable = data.variables[v];
  // A point needs its x too: an x taken by rows gives only the rows that both have.
  if (variable.dataset == nullptr || variable.byValue) return rows;
  rows.first = std::max(rows.first, variable.rows.first);
  rows.end = std::max(rows.first, std::min(rows.end, variable.rows.end));
  return rows;
}

std::optional<int> RowNumberOf(std::optional<double> evaluated, int lowest, int highest) {
  if (!evaluated.has_value() || IsMissing(*evaluated) || !std::isfinite(*evaluated))
    return std::nullopt;
  const double row = *evaluated;
  if (row != std::floor(row) || row < lowest || row > highest) return std::nullopt;
  return platform::SaturateTo<int>(row);
}

RelationTabs ComputeRelationTabs(int widestName, int kindWidth, int widestDataset) {
  // The kind keeps a gap before the dataset too, so that "Indep" does not run into its name.
  const int kind = widestName + kRelationTabGap;
  const int dataset = kind + kindWidth + kRelationTabGap;
  return {.kind = kind, .dataset = dataset, .range = dataset + widestDataset + kRelationTabGap};
}

const DialogTemplate& DatasetTemplate(bool basic) {
  return basic ? kBasicTemplate : kAdvancedTemplate;
}

DatasetPage::DatasetPage(FitObject& fit, PageWindow& window)
    : fit_(fit), window_(window), multiple_(fit.data.SetCount() > 1) {}

// The sharing as it was when the page opened: leaving rebinds when it changed.
void DatasetPage::OnInit() {
  form().SetName(kRangeBegin, kRangeBeginName);
  form().SetName(kRangeEnd, kRangeEndName);
  sharingAtOpen_ = fit_.parameters.sharedAcrossSets;
  Refresh();
  host().Focus(kRelationList);
}

void DatasetPage::Refresh() {
  // A core that keeps no folders refuses the question, and the box stays clear.
  form().SetChecked(kCurrentFolderOnly, fit_.host.Send<int>(abi::Request::CurrentFolderOnly) > 0);
  FillDatasets();
  FillRelations(0);
  const FitFuncDef* function = fit_.Function();
  const bool single = function == nullptr || function->numDepend > 1;
  if (single) multiple_ = false;
  if (window_.BasicMode()) return;
  form().Enable(kMultipleDatasets, !single);
  form().SetChecked(kMultipleDatasets, multiple_);
  ApplyMultipleMode();
  FillSharing();
}

void DatasetPage::FillDatasets() {
  const HostLink& host = fit_.host;
  const auto count = host.Send<std::int32_t>(abi::Request::ListDatasets, abi::kAllDatasets);
  std::vector<std::int32_t> ids(static_cast<std::size_t>(std::max(count, 0)));
  if (!ids.empty())
    host.Send<std::int32_t>(abi::Request::ListDatasets, abi::kAllDatasets, ids.data());
  std::vector<std::string> names;
  datasetIds_.clear();
  for (std::int32_t id : ids) {
    const auto dataset = host.Send<DatasetHandle>(abi::Request::DatasetOfId, id);
    const std::optional<std::string> name =
        dataset != nullptr ? host.DatasetName(dataset) : std::nullopt;
    if (!name.has_value()) continue;
    names.push_back(Truncated(*name, kListNameLimit));
    datasetIds_.push_back(id);
  }
  form().SetItems(kDatasetList, std::move(names));
}

std::string DatasetPage::DisplayName(DatasetHandle dataset) const {
  if (dataset == nullptr) return std::string(kMissingDataset);
  const std::optional<std::string> name = fit_.host.DatasetName(dataset);
  return name.has_value() ? Truncated(*name, kDisplayNameLimit) : std::string(kMissingDataset);
}

std::string DatasetPage::DependentLine(int n) const {
  const Dependent& dependent = fit_.data.dependents[n];
  std::string line = dependent.name;
  if (multiple_ && fit_.data.SetCount() > 1) line += fmt::format("({})", n + 1);
  line += "\tDep\t" + DisplayName(dependent.dataset);
  if (dependent.dataset != nullptr) line += RowsText(FittedRows(fit_.data, n));
  return line;
}

std::string DatasetPage::VariableLine(int v) const {
  const Independent& variable = fit_.data.variables[v];
  std::string line = "---->" + variable.name;
  const int set = v / std::max(fit_.data.VariablesPerSet(), 1);
  if (multiple_ && fit_.data.SetCount() > 1)
    line += fmt::format("({})", set * fit_.data.DependentsPerSet() + 1);
  line += "\tIndep\t";
  if (variable.dataset == nullptr) return line + std::string(kMissingDataset);
  if (variable.implicitX) line += "x of ";
  line += DisplayName(variable.dataset);
  if (variable.byValue) {
    return line + "\t(" + coreutil::FormatNumber(variable.values.begin) + "..." +
           coreutil::FormatNumber(variable.values.end) + ")";
  }
  return line + RowsText(variable.rows);
}

void DatasetPage::FillRelations(int select) {
  relations_.clear();
  std::vector<std::string> lines;
  for (int set = 0; set < fit_.data.SetCount(); ++set) {
    for (int d = 0; d < fit_.data.DependentsPerSet(); ++d) {
      const int n = set * fit_.data.DependentsPerSet() + d;
      if (n >= fit_.data.DependentCount()) break;
      relations_.push_back({true, n});
      lines.push_back(DependentLine(n));
    }
    for (int i = 0; i < fit_.data.VariablesPerSet(); ++i) {
      const int v = set * fit_.data.VariablesPerSet() + i;
      if (v >= static_cast<int>(fit_.data.variables.size())) break;
      relations_.push_back({false, v});
      lines.push_back(VariableLine(v));
    }
  }
  form().SetItems(kRelationList, std::move(lines));
  form().Select(kRelationList, std::clamp(select, 0, static_cast<int>(relations_.size()) - 1));
  ShowSelected();
}

std::optional<DataRelation> DatasetPage::Selected() const {
  const int line = form().Selection(kRelationList);
  if (line < 0 || line >= static_cast<int>(relations_.size())) return std::nullopt;
  return relations_[line];
}

void DatasetPage::ShowSelected() {
  const std::optional<DataRelation> relation = Selected();
  if (!relation.has_value()) return;
  DatasetHandle dataset = nullptr;
  if (relation->dependent) {
    const Dependent& dependent = fit_.data.dependents[relation->index];
    form().SetText(kRangeToggle, kRowRangeText);
    form().SetText(kRangeBegin, std::to_string(dependent.rows.first + 1));
    form().SetText(kRangeEnd, std::to_string(dependent.rows.end));
    const int set = fit_.data.FitSetOfDataset(relation->index);
    form().SetText(kStepSize, std::to_string(std::max(fit_.data.sets[set].step, 1)));
    dataset = dependent.dataset;
  } else {
    const Independent& variable = fit_.data.variables[relation->index];
    form().SetText(kRangeToggle, variable.byValue ? kValueRangeText : kRowRangeText);
    form().SetText(kRangeBegin, variable.byValue ? coreutil::FormatNumber(variable.values.begin)
                                                 : std::to_string(variable.rows.first + 1));
    form().SetText(kRangeEnd, variable.byValue ? coreutil::FormatNumber(variable.values.end)
                                               : std::to_string(variable.rows.end));
    form().SetText(kStepSize, "");
    dataset = variable.dataset;
  }
  const std::string name = dataset != nullptr ? fit_.host.DatasetName(dataset).value_or("") : "";
  const auto& items = form().Items(kDatasetList);
  const auto found = std::ranges::find(items, Truncated(name, kListNameLimit));
  form().Select(kDatasetList, found != items.end() ? static_cast<int>(found - items.begin()) : -1);
  const bool dependent = relation->dependent;
  for (int id : {kStepSize, kStepLabel, kRowRangeLabel}) form().Show(id, dependent);
  form().Show(kRangeToggle, !dependent);
  form().Enable(kAssignX, !dependent);
}

// The range that the dataset chosen in the list offers the selected relation: the relation's own
// where the relation has that dataset, else the dataset's rows, or its values for a range by x.
void DatasetPage::ShowChosenRange() {
  const std::optional<DataRelation> relation = Selected();
  const DatasetHandle dataset = SelectedDataset();
  if (!relation.has_value() || dataset == nullptr) return;
  const auto show = [this](const std::string& begin, const std::string& end) {
    form().SetText(kRangeBegin, begin);
    form().SetText(kRangeEnd, end);
  };
  const auto showRows = [&](abi::RowRange rows) {
    show(std::to_string(rows.first + 1), std::to_string(rows.end));
  };
  if (relation->dependent) {
    const Dependent& dependent = fit_.data.dependents[relation->index];
    return showRows(dependent.dataset == dataset ? dependent.rows : UsedRows(fit_.host, dataset));
  }
  const Independent& variable = fit_.data.variables[relation->index];
  if (variable.dataset == dataset) return ShowSelected();
  const abi::RowRange rows = UsedRows(fit_.host, dataset);
  if (!variable.byValue) return showRows(rows);
  const ValueRange values = FindValueRange(fit_.host, Independent{.dataset = dataset}, rows);
  const auto text = [](double value) {
    return IsMissing(value) ? std::string() : coreutil::FormatNumber(value);
  };
  show(text(values.begin), text(values.end));
}

DatasetHandle DatasetPage::SelectedDataset() const {
  const int item = form().Selection(kDatasetList);
  if (item < 0 || item >= static_cast<int>(datasetIds_.size())) return nullptr;
  return fit_.host.Send<DatasetHandle>(abi::Request::DatasetOfId, datasetIds_[item]);
}

std::optional<double> DatasetPage::Evaluate(int id) const {
  return NumberInBox(fit_.host, form().Text(id));
}

// Typed rows count from 1 and must lie within the dataset; what is not so keeps the old value.
void DatasetPage::ReadRanges(const DataRelation& relation, DatasetHandle dataset) {
  abi::Binding binding;
  const bool known =
      dataset != nullptr && fit_.host.Ask(abi::Request::GetBinding, dataset, &binding);
  const int last = known ? std::max(binding.data.end, 1) : kLargestRow;
  const auto readRows = [&](abi::RowRange& rows) {
    if (const auto first = RowNumberOf(Evaluate(kRangeBegin), 1, last)) rows.first = *first - 1;
    if (const auto end = RowNumberOf(Evaluate(kRangeEnd), 1, last)) rows.end = *end;
    if (rows.end < rows.first) rows.end = rows.first;
  };
  if (relation.dependent) {
    readRows(fit_.data.dependents[relation.index].rows);
    const int set = fit_.data.FitSetOfDataset(relation.index);
    if (const auto step = RowNumberOf(Evaluate(kStepSize), 0, last))
      fit_.data.sets[set].step = std::max(*step, 1);
    return;
  }
  Independent& variable = fit_.data.variables[relation.index];
  if (!variable.byValue) {
    readRows(variable.rows);
    return;
  }
  const std::optional<double> begin = Evaluate(kRangeBegin);
  const std::optional<double> end = Evaluate(kRangeEnd);
  if (begin.has_value() && !IsMissing(*begin)) variable.values.begin = *begin;
  if (end.has_value() && !IsMissing(*end)) variable.values.end = *end;
}

void DatasetPage::AssignSelected(bool asX) {
  const std::optional<DataRelation> relation = Selected();
  if (!relation.has_value()) return;
  const int line = form().Selection(kRelationList);
  const DatasetHandle dataset = SelectedDataset();
  const std::string name = dataset != nullptr ? fit_.host.DatasetName(dataset).value_or("") : "";
  // The dataset that a relation has already keeps its ranges until the typed ones replace them.
  if (relation->dependent) {
    if (fit_.data.dependents[relation->index].dataset != dataset)
      AssignFitDataset(fit_, relation->index, name, TakeX::FirstUnassigned);
  } else {
    Independent& variable = fit_.data.variables[relation->index];
    if (variable.dataset != dataset) AssignIndependentDataset(fit_, relation->index, name);
    variable.implicitX = asX && dataset != nullptr;
  }
  ReadRanges(*relation, dataset);
  fit_.data.ComputeDataRanges();
  fit_.data.ResolveDatasetIndices(fit_.host);
  UpdateDatasetPlots(fit_);
  fit_.statistics.stale = true;
  FillRelations(line);
}

void DatasetPage::ToggleRangeKind() {
  const std::optional<DataRelation> relation = Selected();
  if (!relation.has_value() || relation->dependent) return;
  Independent& variable = fit_.data.variables[relation->index];
  ReadRanges(*relation, variable.dataset);
  variable.byValue = !variable.byValue;
  FillRelations(form().Selection(kRelationList));
}

void DatasetPage::ApplyMultipleMode() {
  form().Select(kSharingList, -1);
  for (int id : {kSharingLabel, kSharingList, kAddData, kRemoveData}) form().Enable(id, multiple_);
  if (!multiple_ && fit_.data.SetCount() > 1) ChangeGroups(1 - fit_.data.SetCount());
}

// A group more or fewer; too many groups or parameters, or none left, is refused.
void DatasetPage::ChangeGroups(int by) {
  const int count = fit_.data.SetCount() + by;
  if (count < 1 || count > kMaxFitSets) {
    host().Beep();
    return;
  }
  const int step = fit_.data.sets.empty() ? 1 : fit_.data.sets.back().step;
  if (SetFitSetCount(fit_, count) != FitError::None) {
    host().Beep();
    return;
  }
  if (by > 0) fit_.data.sets.back().step = step;
  FillRelations(fit_.data.DependentCount() - 1);
  FillSharing();
}

void DatasetPage::FillSharing() {
  std::vector<std::string> entries;
  const ParameterShape& shape = fit_.parameters.Shape();
  const auto map = shape.sets > 0 && fit_.parameters.Count() > 0 ? fit_.parameters.MapOf(0)
                                                                 : std::span<const int>{};
  for (int p = 0; p < shape.declared && p < static_cast<int>(map.size()); ++p) {
    std::string entry = fit_.parameters[map[p]].name;
    if (fit_.parameters.sharedAcrossSets[p]) entry += kSharedMark;
    entries.push_back(std::move(entry));
  }
  form().SetItems(kSharingList, std::move(entries));
}

void DatasetPage::ToggleSharing(int parameter) {
  if (parameter < 0 || parameter >= fit_.parameters.Shape().declared) return;
  fit_.parameters.sharedAcrossSets.flip(parameter);
  FillSharing();
  form().Select(kSharingList, parameter);
}

void DatasetPage::OnCommand(int id, Notification notification) {
  switch (id) {
    case kDatasetList:
      if (notification == Notification::SelectionChanged) ShowChosenRange();
      if (notification == Notification::DoubleClicked) AssignSelected(false);
      return;
    case kRelationList:
      if (notification == Notification::SelectionChanged) ShowSelected();
      return;
    case kSharingList:
      if (notification == Notification::DoubleClicked)
        ToggleSharing(form().Selection(kSharingList));
      return;
    default:
      break;
  }
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kAssign:
    case kAssignX:
      AssignSelected(id == kAssignX);
      return;
    case kRangeToggle:
      ToggleRangeKind();
      return;
    case kMultipleDatasets:
      multiple_ = form().IsChecked(kMultipleDatasets);
      ApplyMultipleMode();
      FillRelations(form().Selection(kRelationList));
      return;
    case kAddData:
    case kRemoveData:
      ChangeGroups(id == kAddData ? 1 : -1);
      return;
    case kCurrentFolderOnly:
      fit_.host.Send<int>(abi::Request::ToggleCurrentFolderOnly);
      Refresh();  // the sharing toggled so far stays to be bound on leaving
      return;
    case kSelectFunctionButtonId:
      window_.Post(static_cast<int>(PageCommand::SelectFunction));
      return;
    case kStartFitting:
      window_.Post(static_cast<int>(PageCommand::Fitting));
      return;
    case kMoreButtonId:
      window_.Post(kMoreButtonId);
      return;
    case kCloseWindow:
      window_.Post(static_cast<int>(WindowCommand::Exit));
      return;
    default:
      return;
  }
}

bool DatasetPage::Close() {
  if (fit_.parameters.sharedAcrossSets != sharingAtOpen_ && fit_.Function() != nullptr)
    BindFitFunction(fit_, Rebind::ChangedLayout);
  return true;
}

}  // namespace kavolt::fit
