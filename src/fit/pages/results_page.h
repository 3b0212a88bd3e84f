// The Generate Results page: band and residual curves, the parameter worksheet, the covariance
// matrix, the report, and the fitted curve's value at an x or its x values at a y.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

enum ResultsControl : int {
  kDependentList = 402,
  kConfidenceBand = 601,
  kPredictionBand = 602,
  kConfidenceLevel = 603,
  kPredictionLevel = 604,
  kParameterWorksheet = 605,
  kVarCovMatrix = 606,
  kResidualsPlot = 607,
  kWorksheetName = 610,
  kMatrixName = 611,
  kPasteToPlotButton = 613,
  kPasteToLogButton = 614,
  kFindX = 1018,
  kFindY = 1019,
  kXValue = 1020,
  kCalculatedDataset = 1028,
  kYValue = 1029,
  kCalculateGroup = 1035,
  kCalculateLabel = 1036,
};

inline constexpr std::string_view kParametersName = "Parameters";
inline constexpr std::string_view kVarCovName = "VarCov";
inline constexpr std::string_view kInvalidInput = "Invalid input value.";
// What a screen reader calls the two values of the Calculate box, which have no labels.
inline constexpr std::string_view kXValueName = "X value";
inline constexpr std::string_view kYValueName = "Y value";
// The boxes beside the buttons that make the bands, the worksheet and the matrix.
inline constexpr std::string_view kConfidenceLevelName = "Confidence level";
inline constexpr std::string_view kPredictionLevelName = "Prediction level";
inline constexpr std::string_view kWorksheetNameName = "Parameter worksheet name";
inline constexpr std::string_view kMatrixNameName = "Var-Cov matrix name";

// A level typed for a band: a number strictly between 0 and 1.
std::optional<double> LevelOf(std::optional<double> evaluated);

class ResultsPage : public FitterPage {
 public:
  ResultsPage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool Close() override;
  bool ReadBack() override;

 private:
  std::optional<double> Evaluate(int id, std::size_t limit) const;
  void UpdateHalfWidths();
  void MakeBands(bool prediction);
  void MakeResiduals();
  void MakeParameterWorksheet();
  void ShowMatrix();
  void FindY();
  void FindX();
  std::vector<int> SelectedDependents() const;

  FitObject& fit_;
};

const platform::forms::DialogTemplate& ResultsTemplate();

}  // namespace kavolt::fit
