#include "fit/engine/output/curve_maker.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "abi/worksheet_records.h"
#include "coreutil/number_text.h"
#include "fit/engine/state/dataset_names.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

using abi::Request;

class CurveMaker {
 public:
  CurveMaker(FitObject& fit, int index, std::string_view simulatedName)
      : fit_(fit),
        index_(index),
        dependent_(fit.data.dependents[index]),
        variables_(fit.data.VariablesOf(fit.data.FitSetOfDataset(index))),
        function_(fit.bound->name),
        dataName_(NameOf(fit, dependent_.dataset)),
        spacing_(fit.curves.simulating ? dependent_.curveSpacing
                                       : fit.bound->controls[Keyword::CurveSpacing].value),
        rows_(spacing_ == Keyword::SameX ? dependent_.rows.end : CurvePointCount(fit, index)) {
    char sheet[abi::kTextCapacity];
    if (spacing_ == Keyword::SameX &&
        fit.host.Ask(Request::GetSheetName, dependent_.dataset, sheet)) {
      sheet_ = sheet;
      startsSheet_ = false;
    }
    if (fit.curves.simulating) NameSimulation(simulatedName);
  }

  FitError Make(CurveKind kind) {
    if (rows_ <= 0) return fit_.errors.Fail("The curve has no points.");
    const bool created = (spacing_ == Keyword::SameX || CreateXCurves()) && CreateCurves(kind);
    if (!created) return fit_.errors.Fail("The curve's columns cannot be created.");

    const bool onGrid = spacing_ == Keyword::Uniform || spacing_ == Keyword::UniformOnScale;
    const platform::ScopedValue mode(fit_.curves.xMode, onGrid ? XMode::Grid : XMode::DataRows);
    const FitError error = MakeOutputCurves(fit_, index_, kind);
    dependent_.curves.peaks.clear();
    return error;
  }

 private:
  // "Sheet_Name" also names the worksheet, which the curve joins when it exists, and the
  // curve's column, so that the curve has the name that the user gave it.
  void NameSimulation(std::string_view name) {
    const std::size_t cut = startsSheet_ ? name.find('_') : std::string_view::npos;
    dataName_ = name.substr(cut + 1);
    if (!startsSheet_ || cut == 0) return;
    if (cut == name.npos) {
      sheet_ = "SIMULATE";
      return;
    }
    sheet_ = name.substr(0, cut);
    simulatedColumn_ = name.substr(cut + 1);
    const auto kind = fit_.host.Send<abi::WindowKind>(Request::FindWindow, sheet_.c_str());
    if (kind == abi::WindowKind::Worksheet) startsSheet_ = false;
  }

  DatasetHandle NameOutputCurve(std::string_view name, const std::string& comment,
                                abi::ColumnRole role = abi::ColumnRole::Y) {
    const std::string label = FormatFromStringId(StringId::FitLabel, {function_, dataName_});
    char createdName[abi::kTextCapacity];
    const bool startsSheet = std::exchange(startsSheet_, false);
    const abi::OutputColumn column{.role = role,
                                   .sheetName = sheet_.c_str(),
                                   .startsSheet = startsSheet,
                                   .rows = rows_,
                                   .label = label.c_str(),
                                   .createdName = createdName,
                                   .exactSheetName = fit_.curves.simulating};
    if (!fit_.host.Ask(Request::CreateOutputColumn, &column, std::string(name).c_str()))
      return nullptr;
    const DatasetHandle dataset = fit_.host.FindDataset(createdName);
    fit_.host.Send(Request::SetComment, dataset, comment.c_str());
    // A new worksheet is numbered where its name is taken; the curve's other columns join it.
    char sheet[abi::kTextCapacity];
    if (startsSheet && fit_.host.Ask(Request::GetSheetName, dataset, sheet)) sheet_ = sheet;
    return dataset;
  }

  bool CreateXCurves() {
    return std::ranges::all_of(variables_, [&](Independent& variable) {
      variable.gridDataset =
          NameOutputCurve(LoadLocalizedString(StringId::XColumnName),
                          FormatFromStringId(StringId::IndependentLabel, {}), abi::ColumnRole::X);
      return variable.gridDataset != nullptr;
    });
  }

  bool CreateEdge(DatasetHandle& curve, StringId name, StringId label, double level) {
    curve = NameOutputCurve(LoadLocalizedString(name),
                            FormatFromStringId(label, {coreutil::FormatNumber(level)}));
    return curve != nullptr;
  }

  bool CreateCurves(CurveKind kind) {
    using enum StringId;
    Curves& curves = dependent_.curves;
    curves.peaks.clear();
    if (kind == CurveKind::Confidence) {
      const double level = fit_.settings.confLevel;
      return CreateEdge(curves.lowerConfidence, LowerConfidenceName, LowerConfidenceLabel, level) &&
             CreateEdge(curves.upperConfidence, UpperConfidenceName, UpperConfidenceLabel, level);
    }
    if (kind == CurveKind::Prediction) {
      const double level = fit_.settings.predLevel;
      return CreateEdge(curves.lowerPrediction, LowerPredictionName, LowerPredictionLabel, level) &&
             CreateEdge(curves.upperPrediction, UpperPredictionName, UpperPredictionLabel, level);
    }
    const StringId label = fit_.curves.simulating ? SimulationLabel : FitLabel;
    const bool named = fit_.curves.simulating && !simulatedColumn_.empty();
    curves.fit = NameOutputCurve(named ? simulatedColumn_ : LoadLocalizedString(YColumnName),
                                 FormatFromStringId(label, {function_, dataName_}));
    return curves.fit != nullptr && CreatePeakCurves();
  }

  bool CreatePeakCurves() {
    const int copies = fit_.parameters.Shape().copies;
    if (copies == 0 || !fit_.bound->IsYes(Keyword::PeaksAfterFitting)) return true;
    const bool simulating = fit_.curves.simulating;
    for (int peak = 1; peak <= copies + 1; ++peak) {
      const std::string number = std::to_string(peak);
      const StringId label = simulating ? StringId::SimulatedPeakLabel : StringId::FitPeakLabel;
      const DatasetHandle curve =
          NameOutputCurve(simulating ? "Peak" + number : "Pk" + number + dataName_,
                          FormatFromStringId(label, {function_, peak, dataName_}));
      if (curve == nullptr) return false;
      dependent_.curves.peaks.push_back(curve);
    }
    return true;
  }

  FitObject& fit_;
  const int index_;
  Dependent& dependent_;
  const std::span<Independent> variables_;
  const std::string function_;
  std::string dataName_;
  const Keyword spacing_;
  const int rows_;
  std::string sheet_{LoadLocalizedString(StringId::OutputName)};
  bool startsSheet_ = true;
  std::string simulatedColumn_;
};

}  // namespace

FitError MakeFitCurve(FitObject& fit, CurveKind kind, int dependent,
                      std::string_view simulatedName) {
  return CurveMaker(fit, dependent, simulatedName).Make(kind);
}

}  // namespace kavolt::fit
