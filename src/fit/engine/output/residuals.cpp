#include "fit/engine/output/residuals.h"

#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/problem/evaluator.h"
#include "fit/engine/state/dataset_names.h"

namespace kavolt::fit {
namespace {

using abi::Request;

std::string ResidualName(const FitObject& fit, int index) {
  const DatasetHandle data = fit.data.dependents[index].dataset;
  std::string stem = LocateColumn(fit, data).sheet;
  if (stem.empty()) {
    const std::string name = NameOf(fit, data);
    const std::size_t cut = name.rfind('_');
    stem = name.substr(0, cut != std::string::npos ? cut : 0);
  }
  return FormatIndexedName(fit, stem.empty() ? "residue" : stem + "_residue", index);
}

// Writes source - function at the rows where both have a value.
FitError WriteDifferences(FitObject& fit, int index, DatasetHandle source, DatasetHandle target) {
  const Dependent& dependent = fit.data.dependents[index];
  const int set = fit.data.FitSetOfDataset(index);
  Evaluator evaluator(fit, set);
  fit.data.RenewLoans();
  for (int row = dependent.rows.first; row < dependent.rows.end; ++row) {
    if (fit.host.IsStopRequested()) return FitError::Stopped;
    fit.iteration.curRow = row;
    const std::optional<double> value = fit.host.ReadNumber(source, row);
    if (value && fit.data.ReadFitDataRow(fit.host, set, row) != RowContent::NoX &&
        evaluator.EvaluateFitFunction()) {
      fit.host.WriteNumber(target, row, *value - dependent.fitted);
    }
  }
  return FitError::None;
}

}  // namespace

FitError MakeResidualDataset(FitObject& fit, int index) {
  const Dependent& dependent = fit.data.dependents[index];
  const std::string name = ResidualName(fit, index);
  // Residuals can be fitted in their turn, and must not then be overwritten.
  const DatasetHandle residuals = fit.host.FindDataset(name) != dependent.dataset
                                      ? CreateFitOutputDataset(fit, name, dependent.rows)
                                      : nullptr;
  if (residuals == nullptr) return fit.errors.Fail(name + " cannot be created.");

  const FitError error = WriteDifferences(fit, index, dependent.dataset, residuals);
  fit.host.Send(Request::ShareX, residuals, dependent.dataset);
  Plot(fit, residuals, abi::PlotKind::Detail);
  return error;
}

FitError SubtractFitFromDataset(FitObject& fit, int index, std::string_view name) {
  const DatasetHandle dataset = fit.host.FindDataset(name);
  if (dataset == nullptr) return fit.errors.Fail(ErrorText(FitError::NoSuchColumn, name));
  return WriteDifferences(fit, index, dataset, dataset);
}

}  // namespace kavolt::fit
