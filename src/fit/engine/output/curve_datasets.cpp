#include "fit/engine/output/curve_datasets.h"

#include <fmt/core.h>

#include "fit/engine/output/curves.h"
#include "fit/engine/state/dataset_names.h"
#include "platform/scoped_value.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using abi::Request;

struct CurveNames {
  std::string y;
  std::string x;
};

RowRange CurveRows(const FitObject& fit, const Dependent& dependent) {
  return fit.curves.xMode == XMode::DataRows ? dependent.rows : RowRange{0, dependent.curvePoints};
}

// In the x modes that lay a grid, the curve gets an x dataset of its own.
FitError CreateFitCurve(FitObject& fit, int index, const CurveNames& names) {
  Dependent& dependent = fit.data.dependents[index];
  const RowRange rows = CurveRows(fit, dependent);
  DatasetHandle x = nullptr;
  if (fit.curves.xMode >= XMode::DataRange) {
    x = CreateFitOutputDataset(fit, names.x, rows);
    if (x == nullptr) return fit.errors.Fail(fmt::format("{} cannot be created.", names.x));
    fit.curves.funcX = fit.data.MainVariableOf(index).gridDataset = x;
  }
  dependent.curves.fit = CreateFitOutputDataset(fit, names.y, rows, x);
  if (dependent.curves.fit != nullptr) return FitError::None;
  return fit.errors.Fail(fmt::format("{} cannot be created.", names.y));
}

CurveNames NamesBesideData(const FitObject& fit, int index) {
  const std::string stem = fmt::format("FIT{}", index + 1);
  char x[abi::kTextCapacity];
  char y[abi::kTextCapacity];
  const abi::ColumnNames names{stem.c_str(), x, y};
  if (!fit.host.Ask(Request::NameColumnsBeside, fit.data.dependents[index].dataset, &names))
    return {};
  return {y, x};
}

CurveNames FirstFreeNames(const FitObject& fit) {
  for (int number = 1;; ++number) {
    const std::string stem = fmt::format("{}{}", fit.bound->name, number);
    const CurveNames names{stem + "_B", stem + "_A"};
    if (!fit.host.FindDataset(names.y) && !fit.host.FindDataset(names.x)) return names;
  }
}

CurveNames NamesFor(const FitObject& fit, CurveRecipe recipe, int index, std::string_view given) {
  if (recipe == CurveRecipe::Named) return {.y = std::string(given)};
  if (recipe == CurveRecipe::BesideData) return NamesBesideData(fit, index);
  if (recipe == CurveRecipe::Numbered || recipe == CurveRecipe::NumberedFirst) {
    return FirstFreeNames(fit);
  }
  return {FormatIndexedName(fit, NameOf(fit, fit.data.dependents[index].dataset) + ".FIT", index),
          FormatIndexedName(fit, "FITFUNC_X", index)};
}

XMode ModeFor(const FitObject& fit, CurveRecipe recipe) {
  const bool onData = recipe == CurveRecipe::OnData || recipe == CurveRecipe::SuffixedOnData ||
                      recipe == CurveRecipe::Named || fit.data.VariablesPerSet() > 1;
  if (onData) return XMode::DataRows;
  return recipe == CurveRecipe::SuffixedOnRange ? XMode::DataRange : XMode::Grid;
}

FitError MakeByRecipe(FitObject& fit, CurveRecipe recipe, int index, std::string_view name) {
  if (recipe == CurveRecipe::OnData) {
    if (CreateCurveOnData(fit, index)) return MakeOutputCurves(fit, index, CurveKind::OnData);
    return fit.errors.Fail("The curve on the data cannot be created.");
  }
  const FitError error = CreateFitCurve(fit, index, NamesFor(fit, recipe, index, name));
  return error != FitError::None ? error : MakeOutputCurves(fit, index, CurveKind::Fit);
}

}  // namespace

void CreateBandDatasets(FitObject& fit, int index, CurveKind kind) {
  Dependent& dependent = fit.data.dependents[index];
  const auto create = [&](const char* suffix) {
    const std::string name = LocateColumn(fit, dependent.dataset).sheet + suffix;
    return CreateFitOutputDataset(fit, FormatIndexedName(fit, name, index), dependent.rows);
  };
  if (kind == CurveKind::Confidence) {
    dependent.curves.lowerConfidence = create("_LCONF");
    dependent.curves.upperConfidence = create("_UCONF");
  } else {
    dependent.curves.lowerPrediction = create("_LPRED");
    dependent.curves.upperPrediction = create("_UPRED");
  }
}

FitError CreateNamedCurve(FitObject& fit, std::string_view mode, const std::string& name) {
  if (mode.empty() || mode.front() < '0' || mode.front() - '0' > static_cast<int>(XMode::Grid)) {
    return fit.errors.Fail("The x mode must be 0 to 5.");
  }
  fit.curves.xMode = XMode{mode.front() - '0'};
  return CreateFitCurve(fit, 0, {name, name + "_A"});
}

DatasetHandle CreateFitOutputDataset(const FitObject& fit, const std::string& name, RowRange rows,
                                     DatasetHandle x) {
  if (rows.first >= rows.end) return nullptr;
  const HostLink& host = fit.host;
  const auto created =
      host.Send<DatasetHandle>(Request::CreateOutputDataset, name.c_str(), rows.end);
  const bool ready = created != nullptr && host.Ask(Request::SetRows, created, &rows) &&
                     (x == nullptr || host.Ask(Request::SetX, created, x));
  return ready ? created : nullptr;
}

std::string FormatIndexedName(const FitObject& fit, std::string name, int dependent) {
  return fit.data.DependentCount() > 1 ? name + std::to_string(dependent + 1) : name;
}

std::string NameOfCurveOnData(const FitObject& fit, int dependent) {
  return FormatIndexedName(fit, "YFIT", dependent);
}

bool CreateCurveOnData(FitObject& fit, int index) {
  Dependent& dependent = fit.data.dependents[index];
  const auto create = [&](const std::string& name) {
    const DatasetHandle curve = CreateFitOutputDataset(fit, name, CurveRows(fit, dependent));
    fit.host.Send(Request::ShareX, curve, dependent.dataset);
    return curve;
  };
  const std::string name = NameOfCurveOnData(fit, index);
  dependent.curves.onData = create(name);
  dependent.curves.peaks.clear();
  const int copies = fit.parameters.Shape().copies;
  if (copies > 0 && fit.bound->IsYes(Keyword::PeaksDuringFitting)) {
    for (int peak = 1; peak <= copies + 1; ++peak) {
      dependent.curves.peaks.push_back(create(fmt::format("{}Peak{}", name, peak)));
    }
  }
  return dependent.curves.onData != nullptr;
}

bool IsCurveRecipe(CurveRecipe recipe) {
  return recipe >= CurveRecipe::OnData && recipe <= CurveRecipe::Numbered;
}

FitError MakeCurvesByRecipe(FitObject& fit, CurveRecipe recipe, std::string_view name) {
  FitError error = FitError::None;
  const platform::ScopedValue mode(fit.curves.xMode, ModeFor(fit, recipe));
  const bool firstOnly = recipe == CurveRecipe::Named || recipe == CurveRecipe::NumberedFirst;
  const int count = firstOnly ? 1 : fit.data.DependentCount();
  for (int i = 0; i < count && error == FitError::None; ++i) {
    error = MakeByRecipe(fit, recipe, i, name);
  }
  return error;
}

}  // namespace kavolt::fit
