#include "fit/engine/run/dataset_assignment.h"

#include <fmt/core.h>

#include <algorithm>

#include "fit/engine/library/lists.h"
#include "fit/engine/output/fit_graph.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using abi::Request;

constexpr int kAssignedNameVariable = 'F' - 'A';

// In a graph, the x values are those that the dataset is plotted against.
DatasetHandle LookupDatasetForFit(FitObject& fit, DatasetHandle y) {
  if (ActiveWindowKind(fit) == abi::WindowKind::Graph) {
    if (const auto x = fit.host.Send<DatasetHandle>(Request::GetPlottedX, y)) return x;
  }
  return fit.host.Send<DatasetHandle>(Request::GetX, y);
}

void Attach(FitObject& fit, Independent& variable, DatasetHandle dataset, bool implicitX = false) {
  variable.dataset = dataset;
  variable.implicitX = implicitX;
  variable.rows = {};
  fit.data.RefreshRange(fit.host, variable);
  fit.statistics.stale = true;
}

void Attach(FitObject& fit, Dependent& dependent, DatasetHandle dataset) {
  dependent.dataset = dataset;
  dependent.rows = UsedRows(fit.host, dataset);
  fit.statistics.stale = true;
}

void TakeXFromDependentDataset(FitObject& fit, const Dependent& dependent, Independent& variable) {
  const DatasetHandle x = LookupDatasetForFit(fit, dependent.dataset);
  Attach(fit, variable, x != nullptr ? x : dependent.dataset, x == nullptr);
  variable.rows = dependent.rows;
  variable.values = FindValueRange(fit.host, variable, variable.rows);
  variable.grid.range = fit.curves.range;
}

void UpdateWeighting(FitObject& fit, Dependent& dependent) {
  if (dependent.weighting == Weighting::Instrumental) {
    dependent.weights = fit.host.Send<DatasetHandle>(Request::GetErrorBars, dependent.dataset);
  }
  if (dependent.weights == nullptr) dependent.weighting = Weighting::None;
}

// An item is a variable's name, with "=" and a dataset or "default" if it has one.
template <class Record>
void ApplyList(FitObject& fit, std::span<Record> records, std::string_view list) {
  const std::vector<std::string_view> items = ListItems(list);
  for (std::size_t i = 0; i < std::min(items.size(), records.size()); ++i) {
    records[i].name = ItemName(items[i]);
    const std::string_view dataset = ItemValue(items[i]);
    if (dataset.empty() || platform::EqualsNoCase(dataset, "default")) continue;
    Attach(fit, records[i], fit.host.FindDataset(dataset));
  }
}

}  // namespace

FitError FindNamedDataset(FitObject& fit, std::string_view name, DatasetHandle& dataset) {
  dataset = name.empty() ? nullptr : fit.host.FindDataset(name);
  if (dataset != nullptr || name.empty()) return FitError::None;
  return fit.errors.With(FitError::NoSuchColumn, std::string(name));
}

FitError AssignFitDataset(FitObject& fit, int index, std::string_view name, TakeX takeX) {
  FitData& data = fit.data;
  Dependent& dependent = data.dependents[index];
  DatasetHandle dataset = nullptr;
  const FitError error = FindNamedDataset(fit, name, dataset);
  if (error != FitError::None) return error;
  Attach(fit, dependent, dataset);
  if (dataset == nullptr) return FitError::Failed;

  data.chosenRows = FitData::kNoChoice;
  UpdateWeighting(fit, dependent);

  // The rows that were chosen for other data must not cut these short.
  const int set = data.FitSetOfDataset(index);
  const std::span<Independent> variables = data.VariablesOf(set);
  for (Independent& variable : variables) {
    Attach(fit, variable, variable.dataset, variable.implicitX);
  }
  const auto taker = std::ranges::find_if(variables, [&](const Independent& variable) {
    return takeX == TakeX::First || !DatasetExists(fit.host, variable.dataset);
  });
  if (taker != variables.end()) TakeXFromDependentDataset(fit, dependent, *taker);

  data.ComputeDataRanges();
  data.ResolveDatasetIndices(fit.host);
  data.sets[set].step = 1;
  EnsureFitGraphWindow(fit, NewGraph::IfNeeded);
  fit.host.SetTextVariable(kAssignedNameVariable, name);
  return FitError::None;
}

FitError AssignIndependentDataset(FitObject& fit, int variable, std::string_view name) {
  DatasetHandle dataset = nullptr;
  const FitError error = FindNamedDataset(fit, name, dataset);
  Attach(fit, fit.data.variables[variable], dataset);
  return error;
}

FitError AssignDatasetByVariable(FitObject& fit, const std::string& variable,
                                 std::string_view name) {
  const DatasetHandle dataset = fit.host.FindDataset(name);
  if (dataset == nullptr) return fit.errors.Fail(ErrorText(FitError::NoSuchColumn, name));

  const auto attachByName = [&](auto& records) {
    const auto found = std::ranges::find_if(
        records, [&](const auto& record) { return platform::EqualsNoCase(record.name, variable); });
    if (found != records.end()) Attach(fit, *found, dataset);
    return found != records.end();
  };
  if (!attachByName(fit.data.variables) && !attachByName(fit.data.dependents)) {
    return fit.errors.Fail(fmt::format("The function has no variable '{}'.", variable));
  }
  DeclareVariable(fit.host, variable);
  return FitError::None;
}

void AssignDatasetsFromFunction(FitObject& fit) {
  for (int set = 0; set < fit.data.SetCount(); ++set) {
    ApplyList(fit, fit.data.DependentsOf(set), fit.bound->dependents);
    ApplyList(fit, fit.data.VariablesOf(set), fit.bound->independents);
  }
}

}  // namespace kavolt::fit
