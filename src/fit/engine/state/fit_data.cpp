#include "fit/engine/state/fit_data.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <span>

#include "platform/vector_clones.h"

namespace kavolt::fit {
namespace {

template <class Record>
std::vector<Record> Regroup(const std::vector<Record>& old, int oldPerSet, int sets, int perSet,
                            const Record& fresh) {
  std::vector<Record> records(sets * perSet, fresh);
  for (int set = 0; set < sets; ++set) {
    for (int i = 0; i < std::min(perSet, oldPerSet); ++i) {
      const std::size_t source = set * oldPerSet + i;
      if (source < old.size()) {
        records[set * perSet + i] = old[source];
      } else {
        records[set * perSet + i].name = old[i].name;
      }
    }
  }
  return records;
}

// The first zero of the values, which is the least where none is below 0 and the greatest where
// none is above.
double FirstZero(const double* values, std::size_t count) {
  return *std::find(values, values + count, 0.0);
}

}  // namespace

bool DatasetExists(const HostLink& host, DatasetHandle dataset) {
  return dataset != nullptr && host.Ask(abi::Request::CheckDataset, dataset);
}

RowRange UsedRows(const HostLink& host, DatasetHandle dataset) {
  abi::Binding binding;
  if (!host.Ask(abi::Request::GetBinding, dataset, &binding)) return {};
  return {binding.first, binding.end};
}

// FindValueRange's scan over cells in memory, in four lanes at once. Each lane takes a value only
// where it lies strictly beyond what the lane holds, as the scan does, so the lanes end at the
// scan's least and greatest values; only +0 and -0 compare equal with other bits, and where the
// scan ends at a zero, it is the first zero that it met.
KAVOLT_VECTOR_CLONES ValueRange ScanValueRange(std::span<const double> cells) {
  const double* values = cells.data();
  const std::size_t count = cells.size();
  using platform::FourDoubles;
  using platform::FourMasks;
  constexpr std::size_t kLanes = 4;
  std::size_t i = 0;
  while (i < count && IsMissing(values[i])) ++i;
  if (i == count) return {};
  // A NaN first holds both ends, since nothing compares beyond it.
  const double first = values[i];
  FourDoubles low = {first, first, first, first};
  FourDoubles high = low;
  const FourDoubles missing = {kMissingValue, kMissingValue, kMissingValue, kMissingValue};
  for (; i + kLanes <= count; i += kLanes) {
    FourDoubles x;
    std::memcpy(&x, values + i, sizeof x);
    const FourMasks counts = x != missing;
    const FourMasks below = counts & (x < low);
    const FourMasks above = counts & (x > high);
    low = (FourDoubles)(((FourMasks)x & below) | ((FourMasks)low & ~below));
    high = (FourDoubles)(((FourMasks)x & above) | ((FourMasks)high & ~above));
  }
  ValueRange range{low[0], high[0]};
  const auto widen = [&range](double x) {
    if (IsMissing(x)) return;
    if (x < range.begin) range.begin = x;
    if (x > range.end) range.end = x;
  };
  for (std::size_t lane = 1; lane < kLanes; ++lane) {
    widen(low[lane]);
    widen(high[lane]);
  }
  for (; i < count; ++i) widen(values[i]);
  if (range.begin == 0) range.begin = FirstZero(values, count);
  if (range.end == 0) range.end = FirstZero(values, count);
  return range;
}

// The first value that is not missing opens both ends, and a later one moves an end only where it
// lies beyond it. Cells that the core lends are scanned where they lie; others are read a run at a
// time, as the passes over the data read them.
ValueRange FindValueRange(const HostLink& host, const Independent& variable, RowRange rows) {
  const int count = rows.end - rows.first;
  if (count <= 0) return {};
  if (const double* x =
          variable.column.InPlace(host, variable.dataset, rows.first, count, variable.implicitX)) {
    return ScanValueRange({x, static_cast<std::size_t>(count)});
  }
  constexpr int kRunRows = 256;
  std::array<int, kRunRows> run;
  std::array<double, kRunRows> values;
  ValueRange range;
  for (int first = rows.first; first < rows.end; first += kRunRows) {
    const std::span<int> runRows(run.data(), std::min(kRunRows, rows.end - first));
    std::iota(runRows.begin(), runRows.end(), first);
    variable.column.Values(host, variable.dataset, runRows, values.data(), variable.implicitX);
    for (const double x : std::span(values.data(), runRows.size())) {
      if (IsMissing(x)) continue;
      if (IsMissing(range.begin) || x < range.begin) range.begin = x;
      if (IsMissing(range.end) || x > range.end) range.end = x;
    }
  }
  return range;
}

void FitData::Reshape(int setCount, int variablesPerSet, int dependentsPerSet, const Grid& grid) {
  variables = Regroup(variables, variablesPerSet_, setCount, variablesPerSet, {.grid = grid});
  dependents = Regroup(dependents, dependentsPerSet_, setCount, dependentsPerSet,
                       {.curvePoints = grid.points});
  sets.resize(setCount);
  variablesPerSet_ = variablesPerSet;
  dependentsPerSet_ = dependentsPerSet;
  for (Dependent& dependent : dependents) {
    if (dependent.mainVariable >= variablesPerSet) dependent.mainVariable = 0;
  }
}

bool FitData::ValidateFitDatasets(const HostLink& host) {
  if (dependents.empty() || variables.empty()) {
    host.PrintLine("Err: 0 depednet or 0 indep");
    return false;
  }
  bool valid = true;
  const auto validate = [&](DatasetHandle& dataset) {
    if (DatasetExists(host, dataset)) return;
    dataset = nullptr;
    valid = false;
  };
  for (Dependent& dependent : dependents) validate(dependent.dataset);
  for (Independent& variable : variables) validate(variable.dataset);
  return valid;
}

RowRange FitData::RowsToFit(const HostLink& host, DatasetHandle dataset, RowRange present) const {
  if (chosenRows.first >= 0 && chosenRows.first < chosenRows.end) return chosenRows;
  const RowRange used = UsedRows(host, dataset);
  const bool inside =
      present.first < present.end && present.first >= used.first && present.end <= used.end;
  return inside ? present : used;
}

void FitData::RefreshRange(const HostLink& host, Independent& variable) const {
  if (variable.dataset == nullptr) return;
  variable.rows = RowsToFit(host, variable.dataset, variable.rows);
  if (variable.byValue) return;
  const int end = std::min(variable.rows.end, UsedRows(host, variable.dataset).end);
  variable.values = FindValueRange(host, variable, {variable.rows.first, end});
}

void FitData::RefreshFitRanges(const HostLink& host) {
  RenewLoans();
  for (Dependent& dependent : dependents) {
    if (dependent.dataset) dependent.rows = RowsToFit(host, dependent.dataset, dependent.rows);
  }
  for (Independent& variable : variables) RefreshRange(host, variable);
  ComputeDataRanges();
}

void FitData::ComputeDataRanges() {
  for (int set = 0; set < SetCount(); ++set) {
    RowRange& rows = sets[set].rows;
    rows = DependentsOf(set).front().rows;
    for (const Dependent& dependent : DependentsOf(set)) {
      rows.first = std::min(rows.first, dependent.rows.first);
      rows.end = std::max(rows.end, dependent.rows.end);
    }
  }
}

void FitData::ResolveDatasetIndices(const HostLink& host) {
  for (int i = 0; i < DependentCount(); ++i) {
    Dependent& dependent = dependents[i];
    const auto x = host.Send<DatasetHandle>(abi::Request::GetX, dependent.dataset);
    const std::span<Independent> candidates = VariablesOf(FitSetOfDataset(i));
    const auto main = std::ranges::find_if(candidates, [&](const Independent& variable) {
      return variable.dataset && variable.dataset == (variable.implicitX ? dependent.dataset : x);
    });
    dependent.mainVariable = main == candidates.end() ? 0 : int(main - candidates.begin());
  }
}

void FitData::ClearDatasets() {
  for (Dependent& dependent : dependents) {
    dependent.dataset = dependent.weights = nullptr;
    dependent.rows = {};
    dependent.curves = {};
    dependent.lastUsableWeight = 1;
  }
  for (Independent& variable : variables) variable = {.name = variable.name, .grid = variable.grid};
  for (FitSet& set : sets) set = {};
}

}  // namespace kavolt::fit
