#include "fit/pages/control_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/state/fit_error.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/attention_message.h"
#include "fit/pages/fitter_strings.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr std::string_view kMethodNames[] = {"No weighting", "Instrumental", "Statistical",
                                             "Arbitrary Dataset", "Direct Weighting"};
constexpr std::size_t kDisplayNameLimit = 35;
constexpr std::size_t kNumberTextLimit = 32;

// The column headings and labels, which have no commands.
constexpr int kLabel = 2001;

constexpr Item kControls[] = {
    {kLabel, ControlKind::Label, "Tolerance", 0, {6, 7, 40, 9}},
    {kTolerance, ControlKind::Edit, "", style::kAutoHScroll, {48, 5, 60, 12}},
    {kLabel + 1, ControlKind::Label, "Max.Number of Iterations", 0, {116, 7, 84, 9}},
    {kIterationChoices, ControlKind::ComboBox, "", 0, {202, 5, 42, 80}},
    {kLabel + 2, ControlKind::Label, "Param", 0, {6, 21, 40, 9}},
    {kLabel + 3, ControlKind::Label, "Display", 0, {48, 21, 50, 9}},
    {kNameStatic, ControlKind::Label, "", 0, {6, 34, 40, 9}},
    {kDigitsList, ControlKind::DropList, "", 0, {48, 32, 50, 80}},
    {kNameStatic + 1, ControlKind::Label, "", 0, {6, 49, 40, 9}},
    {kDigitsList + 1, ControlKind::DropList, "", 0, {48, 47, 50, 80}},
    {kNameStatic + 2, ControlKind::Label, "", 0, {6, 64, 40, 9}},
    {kDigitsList + 2, ControlKind::DropList, "", 0, {48, 62, 50, 80}},
    {kNameStatic + 3, ControlKind::Label, "", 0, {6, 79, 40, 9}},
    {kDigitsList + 3, ControlKind::DropList, "", 0, {48, 77, 50, 80}},
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {100, 32, 8, 57}},
    {kDeltaGroup, ControlKind::GroupBox, "Derivative Delta", 0, {110, 20, 134, 76}},
    {kDeltaLabel, ControlKind::Label, "Delta", 0, {116, 34, 40, 9}},
    {kDelta, ControlKind::Edit, "", style::kAutoHScroll, {160, 32, 78, 12}},
    {kMaximumLabel, ControlKind::Label, "Maximum", 0, {116, 49, 40, 9}},
    {kMaximumDelta, ControlKind::Edit, "", style::kAutoHScroll, {160, 47, 78, 12}},
    {kMinimumLabel, ControlKind::Label, "Minimum", 0, {116, 64, 40, 9}},
    {kMinimumDelta, ControlKind::Edit, "", style::kAutoHScroll, {160, 62, 78, 12}},
    {kFixedDelta, ControlKind::CheckBox, "Fixed delta", 0, {116, 79, 80, 10}},
    // Wide enough for the longest method and the longest line of the list, "Arbitrary Dataset".
    {kLabel + 4, ControlKind::Label, "Weighting Method", 0, {6, 102, 64, 9}},
    {kWeightingMethod, ControlKind::DropList, "", 0, {72, 100, 76, 80}},
    {kWeightedDatasets, ControlKind::ListBox, "", style::kVScroll, {6, 116, 142, 84}},
    {kAvailableLabel, ControlKind::Label, "Available Datasets", 0, {154, 104, 90, 9}},
    {kAvailableDatasets,
     ControlKind::ListBox,
     "",
     style::kVScroll | style::kSort,
     {154, 116, 90, 84}},
    {kScaleErrors,
     ControlKind::CheckBox,
     "Scale Errors with sqrt(reduced chi^2)",
     0,
     {6, 208, 200, 10}},
};

constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsListedWeighting(Weighting method) {
  return method == Weighting::ArbitraryDataset || method == Weighting::Direct;
}

int MethodIndex(Weighting method) {
  return std::clamp(static_cast<int>(method), 0, static_cast<int>(std::size(kMethodNames)) - 1);
}

std::string Truncated(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::string WeightingLine(const Dependent& dependent, const std::string& dataName, int n, int count,
                          const std::string& weightName) {
  std::string line = dataName;
  if (count > 1) line += "(" + std::to_string(n) + ")";
  line += '\t';
  switch (dependent.weighting) {
    case Weighting::ArbitraryDataset:
      return line + "w = 1/(" + Lower(weightName) + ")^2";
    case Weighting::Direct:
      return line + "w = (" + Lower(weightName) + ")";
    default:
      return line + std::string(kMethodNames[MethodIndex(dependent.weighting)]);
  }
}

std::optional<int> IterationCountOf(std::optional<double> evaluated) {
  if (!evaluated.has_value() || IsMissing(*evaluated)) return std::nullopt;
  const double count = *evaluated;
  if (!std::isfinite(count) || count != std::floor(count) || count < 1) return std::nullopt;
  return count >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(count);
}

const DialogTemplate& ControlPageTemplate() { return kTemplate; }

ControlPage::ControlPage(FitObject& fit, PageWindow&) : fit_(fit), grid_(RowLayout::Control, {}) {}

void ControlPage::OnInit() {
  form().SetName(kWeightedDatasets, kWeightedDatasetsName);
  form().SetText(kTolerance, coreutil::FormatNumber(fit_.settings.tolerance));
  ShowDeltas();
  FillAvailableDatasets();
  FillIterations();
  FillWeighting();
  UpdateScaleErrorsBox();
  std::vector<ParameterRow> rows(fit_.parameters.Count());
  for (int i = 0; i < fit_.parameters.Count(); ++i) {
    rows[i].name = fit_.parameters[i].name;
    rows[i].digits = fit_.parameters[i].digits;
  }
  grid_ = ParameterGrid(RowLayout::Control, std::move(rows));
  grid_.Fill(form());
  host().Focus(kTolerance);
}

void ControlPage::ShowDeltas() {
  const FitFuncDef* function = fit_.Function();
  if (function != nullptr && function->HasDerivatives()) {
    for (int id : {kDeltaGroup, kMinimumDelta, kMaximumDelta, kDelta, kMinimumLabel, kMaximumLabel,
                   kDeltaLabel, kFixedDelta})
      form().Enable(id, false);
    return;
  }
  form().Enable(kDeltaGroup);
  form().Enable(kDeltaLabel);
  form().SetText(kMinimumDelta, coreutil::FormatNumber(fit_.settings.minDerivStep));
  form().SetText(kMaximumDelta, coreutil::FormatNumber(fit_.settings.maxDerivStep));
  form().SetText(kDelta, coreutil::FormatNumber(fit_.settings.derivStep));
  form().SetChecked(kFixedDelta, fit_.settings.absoluteStep);
  EnableBounds();
}

void ControlPage::EnableBounds() {
  for (int id : {kMinimumDelta, kMaximumDelta, kMinimumLabel, kMaximumLabel})
    form().Enable(id, !fit_.settings.absoluteStep);
}

void ControlPage::FillAvailableDatasets() {
  const HostLink& host = fit_.host;
  const auto count = host.Send<std::int32_t>(abi::Request::ListDatasets, abi::kAllDatasets);
  std::vector<std::int32_t> ids(static_cast<std::size_t>(std::max(count, 0)));
  if (!ids.empty())
    host.Send<std::int32_t>(abi::Request::ListDatasets, abi::kAllDatasets, ids.data());
  std::vector<std::pair<std::string, std::int32_t>> items;
  for (std::int32_t id : ids) {
    const auto dataset = host.Send<DatasetHandle>(abi::Request::DatasetOfId, id);
    if (dataset == nullptr) continue;
    const std::optional<std::string> name = host.DatasetName(dataset);
    if (name.has_value()) items.emplace_back(Truncated(*name, kDisplayNameLimit), id);
  }
  std::ranges::sort(items);  // the list keeps its items sorted
  std::vector<std::string> names;
  datasetIds_.clear();
  for (auto& [name, id] : items) {
    names.push_back(name);
    datasetIds_.push_back(id);
  }
  form().SetItems(kAvailableDatasets, std::move(names));
}

void ControlPage::FillIterations() {
  std::vector<std::string> choices;
  for (int choice : kIterationChoiceValues) choices.push_back(std::to_string(choice));
  form().SetItems(kIterationChoices, std::move(choices));
  const auto* found = std::ranges::find(kIterationChoiceValues, fit_.settings.maxIter);
  if (found != std::end(kIterationChoiceValues)) {
    form().Select(kIterationChoices, static_cast<int>(found - std::begin(kIterationChoiceValues)));
  } else {
    form().Select(kIterationChoices, -1);
  }
  form().SetText(kIterationChoices, std::to_string(fit_.settings.maxIter));
}

std::string ControlPage::DataName(const Dependent& dependent) const {
  if (dependent.dataset == nullptr) return dependent.name;
  return fit_.host.DatasetName(dependent.dataset).value_or(dependent.name);
}

std::string ControlPage::LineOf(int n) const {
  const Dependent& dependent = fit_.data.dependents[n - 1];
  std::string weightName;
  if (dependent.weights != nullptr)
    weightName = fit_.host.DatasetName(dependent.weights).value_or(dependent.weightName);
  return WeightingLine(dependent, DataName(dependent), n, fit_.data.DependentCount(), weightName);
}

void ControlPage::FillWeighting() {
  form().SetItems(kWeightingMethod, {kMethodNames, std::end(kMethodNames)});
  std::vector<std::string> lines;
  for (int n = 1; n <= fit_.data.DependentCount(); ++n) lines.push_back(LineOf(n));
  form().SetItems(kWeightedDatasets, std::move(lines));
  if (fit_.data.DependentCount() == 0) return;
  form().Select(kWeightedDatasets, 0);
  ShowWeightingDataset(1);
}

void ControlPage::ShowWeightingDataset(int n) {
  if (n < 1 || n > fit_.data.DependentCount()) return;
  const Dependent& dependent = fit_.data.dependents[n - 1];
  const bool listed = IsListedWeighting(dependent.weighting);
  form().Enable(kAvailableDatasets, listed);
  form().Enable(kAvailableLabel, listed);
  form().Select(kAvailableDatasets, -1);
  if (listed && dependent.weights != nullptr) {
    const std::string name = fit_.host.DatasetName(dependent.weights).value_or("");
    const auto& items = form().Items(kAvailableDatasets);
    const auto found = std::ranges::find(items, Truncated(name, kRowTextLimit));
    if (found != items.end())
      form().Select(kAvailableDatasets, static_cast<int>(found - items.begin()));
  }
  form().Select(kWeightingMethod, MethodIndex(dependent.weighting));
}

bool ControlPage::ApplyWeightingMethod(int n) {
  Dependent& dependent = fit_.data.dependents[n - 1];
  if (dependent.weighting != Weighting::None) FitSettings::errorsWithChiSq = false;
  // Data without error bars keep the weight dataset chosen before, for the method that comes back.
  if (dependent.weighting == Weighting::Instrumental) {
    const auto errorBars =
        fit_.host.Send<DatasetHandle>(abi::Request::GetErrorBars, dependent.dataset);
    if (errorBars == nullptr) return true;
    dependent.weights = errorBars;
  }
  std::vector<std::string> lines = form().Items(kWeightedDatasets);
  lines[n - 1] = LineOf(n);
  form().SetItems(kWeightedDatasets, std::move(lines));
  ShowWeightingDataset(n);
  form().Select(kWeightedDatasets, n - 1);
  return false;
}

void ControlPage::ChooseMethod() {
  const int n = form().Selection(kWeightedDatasets) + 1;
  const int method = form().Selection(kWeightingMethod);
  if (n < 1 || n > fit_.data.DependentCount() || method < 0) return;
  Dependent& dependent = fit_.data.dependents[n - 1];
  const Weighting old = dependent.weighting;
  dependent.weighting = static_cast<Weighting>(method);
  if (ApplyWeightingMethod(n)) {
    fit_.ui->Inform(FormatFromStringId(StringId::NoErrorBar, {DataName(dependent)}));
    dependent.weighting = old == Weighting::Instrumental ? Weighting::None : old;
    ApplyWeightingMethod(n);
    ShowWeightingDataset(n);
  }
  UpdateScaleErrorsBox();
}

void ControlPage::ChooseWeightDataset() {
  const int n = form().Selection(kWeightedDatasets) + 1;
  const int item = form().Selection(kAvailableDatasets);
  if (n < 1 || n > fit_.data.DependentCount() || item < 0 ||
      item >= static_cast<int>(datasetIds_.size()))
    return;
  Dependent& dependent = fit_.data.dependents[n - 1];
  dependent.weights = fit_.host.Send<DatasetHandle>(abi::Request::DatasetOfId, datasetIds_[item]);
  if (dependent.weights != nullptr)
    dependent.weightName = fit_.host.DatasetName(dependent.weights).value_or("");
  ApplyWeightingMethod(n);
}

void ControlPage::UpdateScaleErrorsBox() {
  const bool weighted = std::ranges::any_of(
      fit_.data.dependents, [](const Dependent& d) { return d.weighting != Weighting::None; });
  form().SetChecked(kScaleErrors, !weighted || FitSettings::errorsWithChiSq);
  form().Enable(kScaleErrors, weighted);
}

void ControlPage::OnCommand(int id, Notification notification) {
  if (ScrollRows(id, notification)) return;
  switch (id) {
    case kFixedDelta:
      if (notification != Notification::Clicked) return;
      fit_.settings.absoluteStep = !fit_.settings.absoluteStep;
      EnableBounds();
      return;
    case kWeightingMethod:
      if (notification == Notification::SelectionChanged) ChooseMethod();
      return;
    case kWeightedDatasets:
      if (notification == Notification::SelectionChanged)
        ShowWeightingDataset(form().Selection(kWeightedDatasets) + 1);
      return;
    case kAvailableDatasets:
      if (notification == Notification::SelectionChanged) ChooseWeightDataset();
      return;
    case kScaleErrors:
      if (notification == Notification::Clicked)
        FitSettings::errorsWithChiSq = form().IsChecked(kScaleErrors);
      return;
    default:
      return;
  }
}

// A refused text goes back to the value in use.
void ControlPage::ReadNumber(int id, double& field) {
  const std::string text = Truncated(form().Text(id), kNumberTextLimit);
  if (const std::optional<double> value = NumberInBox(fit_.host, text)) {
    field = *value;
  } else {
    form().SetText(id, coreutil::FormatNumber(field));
  }
}

// What the edit part shows is the choice, or what the user typed over it.
void ControlPage::ReadIterations() {
  std::string text = Truncated(form().Text(kIterationChoices), kNumberTextLimit);
  if (text.empty()) text = form().SelectedItem(kIterationChoices);
  if (const std::optional<int> count = IterationCountOf(NumberInBox(fit_.host, text))) {
    fit_.settings.maxIter = *count;
  } else {
    form().SetText(kIterationChoices, std::to_string(fit_.settings.maxIter));
  }
}

bool ControlPage::ReadBack() {
  grid_.Read(form());
  const int n = std::min<int>(static_cast<int>(grid_.Rows().size()), fit_.parameters.Count());
  for (int i = 0; i < n; ++i) fit_.parameters[i].digits = grid_.Rows()[i].digits;
  FitFuncDef* function = fit_.Function();
  // The function keeps the display formats of its own parameters.
  if (function != nullptr && grid_.Modified()) {
    function->SetField(&FitFuncDef::significantDigits,
                       SignificantDigitsEntry(grid_.Rows(), std::min<int>(n, function->nParaDef)));
    grid_.ClearModified();
  }
  ReadIterations();
  ReadNumber(kTolerance, fit_.settings.tolerance);
  if (function == nullptr || !function->HasDerivatives()) {
    ReadNumber(kDelta, fit_.settings.derivStep);
    ReadNumber(kMinimumDelta, fit_.settings.minDerivStep);
    ReadNumber(kMaximumDelta, fit_.settings.maxDerivStep);
  }
  return true;
}

bool ControlPage::Close() { return ReadBack(); }

}  // namespace kavolt::fit
