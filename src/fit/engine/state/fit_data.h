// The datasets of a fit. They come in fit sets, each with one dependent record for every dependent
// variable of the function and one independent record for every independent variable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "abi/dataset_records.h"
#include "abi/missing.h"
#include "coreutil/host_link.h"
#include "fit/engine/library/keywords.h"
#include "fit/engine/state/lent_column.h"

namespace kavolt::fit {

using abi::DatasetHandle;
using abi::RowRange;
using coreutil::HostLink;

inline constexpr int kMaxFitSets = 50;

struct ValueRange {
  double begin = kMissingValue;
  double end = kMissingValue;
};

// The points at which a curve of its own is evaluated. A missing end is taken from the data.
struct Grid {
  ValueRange range;
  int points = 0;
};

struct Independent {
  std::string name;
  DatasetHandle dataset = nullptr;
  bool implicitX = false;  // the values are the x values of `dataset`
  RowRange rows;
  ValueRange values;     // the lowest and the highest
  bool byValue = false;  // `values` selects the points, instead of `rows`
  Grid grid;
  DatasetHandle gridDataset = nullptr;

  double x = kMissingValue;  // at the current point

  LentColumn column;

  std::optional<double> Read(const HostLink& host, int row) const {
    return column.Read(host, dataset, row, implicitX);
  }
};

enum class Weighting : std::int16_t { None, Instrumental, Statistical, ArbitraryDataset, Direct };

// The datasets that receive the output for one dependent dataset.
struct Curves {
  DatasetHandle fit = nullptr;
  DatasetHandle onData = nullptr;
  DatasetHandle lowerConfidence = nullptr;
  DatasetHandle upperConfidence = nullptr;
  DatasetHandle lowerPrediction = nullptr;
  DatasetHandle upperPrediction = nullptr;
  std::vector<DatasetHandle> peaks;
  // The rows of `onData` that the pass just made has filled, each with the function's value at
  // its x or the missing value, as making the curve would fill them; none when another pass or
  // anything else may have come between. Making the curve on the data takes them and need not
  // evaluate those rows again.
  RowRange filledOnData;
};

struct Dependent {
  std::string name;
  DatasetHandle dataset = nullptr;
  RowRange rows;
  Weighting weighting = Weighting::None;
  DatasetHandle weights = nullptr;
  std::string weightName;
  int mainVariable = 0;  // which of the set's variables is the x of its curves

  Curves curves;
  int curvePoints = 0;
  Keyword curveSpacing = Keyword::UniformOnScale;  // of simulated curves
  bool spansGrid = false;  // the curve covers every combination of the variables' grids

  LentColumn yColumn;
  LentColumn weightColumn;

  // At the current point.
  double y = 0;
  double fitted = 0;
  double lastUsableWeight = 1;
};

struct FitSet {
  RowRange rows;  // covers those of all its dependents
  int step = 1;
};

// What a row of data holds.
enum class RowContent : std::uint8_t { Complete, NoY, NoX };

class FitData {
 public:
  std::vector<FitSet> sets;
  std::vector<Dependent> dependents;
  std::vector<Independent> variables;
  RowRange chosenRows = kNoChoice;  // as last assigned by a script; it holds for every dataset

  static constexpr RowRange kNoChoice{-1, -1};

  // Keeps the records that still have a place. New ones take their names from the first set.
  void Reshape(int setCount, int variablesPerSet, int dependentsPerSet, const Grid& grid);

  int SetCount() const { return static_cast<int>(sets.size()); }
  int DependentCount() const { return static_cast<int>(dependents.size()); }
  int VariablesPerSet() const { return variablesPerSet_; }
  int DependentsPerSet() const { return dependentsPerSet_; }
  int FitSetOfDataset(int dependent) const { return dependent / dependentsPerSet_; }

  std::span<Dependent> DependentsOf(int set) {
    return std::span(dependents).subspan(set * dependentsPerSet_, dependentsPerSet_);
  }
  std::span<Independent> VariablesOf(int set) {
    return std::span(variables).subspan(set * variablesPerSet_, variablesPerSet_);
  }
  Independent& MainVariableOf(int dependent) {
    return VariablesOf(FitSetOfDataset(dependent))[dependents[dependent].mainVariable];
  }

  // Reads a row of a fit set into its records.
  RowContent ReadFitDataRow(const HostLink& host, int set, int row) {
    RowContent content = RowContent::Complete;
    for (Dependent& dependent : DependentsOf(set)) {
      dependent.y = dependent.yColumn.Value(host, dependent.dataset, row);
      if (IsMissing(dependent.y)) content = RowContent::NoY;
    }
    for (Independent& variable : VariablesOf(set)) {
      variable.x = variable.column.Value(host, variable.dataset, row, variable.implicitX);
      if (IsMissing(variable.x)) content = RowContent::NoX;
    }
    return content;
  }

  // Before a pass over the rows.
  void RenewLoans() const {
    for (const Dependent& dependent : dependents) {
      dependent.yColumn.Renew();
      dependent.weightColumn.Renew();
    }
    for (const Independent& variable : variables) variable.column.Renew();
  }

  // Whether the set's variables admit the row that was read last.
  bool VariablesInRange(int set, int row) {
    for (const Independent& v : VariablesOf(set)) {
      const bool inside =
          v.byValue ? v.x >= v.values.begin && v.x <= v.values.end : v.rows.Contains(row);
      if (!inside) return false;
    }
    return true;
  }

  // Drops the handles of datasets that no longer exist; true if every record still has one.
  bool ValidateFitDatasets(const HostLink& host);

  // Works out the rows of each record and set again, and the value ranges of the variables.
  void RefreshFitRanges(const HostLink& host);
  void RefreshRange(const HostLink& host, Independent& variable) const;
  void ComputeDataRanges();

  // Finds for each dependent the variable that the host plots it against.
  void ResolveDatasetIndices(const HostLink& host);

  // Forgets every dataset and range, but not the names.
  void ClearDatasets();

 private:
  RowRange RowsToFit(const HostLink& host, DatasetHandle dataset, RowRange present) const;

  int variablesPerSet_ = 0;
  int dependentsPerSet_ = 0;
};

bool DatasetExists(const HostLink& host, DatasetHandle dataset);
RowRange UsedRows(const HostLink& host, DatasetHandle dataset);

// The lowest and highest value of a variable in the rows; missing if it has none there.
ValueRange FindValueRange(const HostLink& host, const Independent& variable, RowRange rows);
// The same for values in memory.
ValueRange ScanValueRange(std::span<const double> values);

}  // namespace kavolt::fit
