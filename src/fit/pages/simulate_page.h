// The Simulate Curves page: a curve of the function at the present parameter values, over a
// uniform x range or at the x values of the fitting data, under a name of the user's choosing.
#pragma once

#include <string>
#include <vector>

#include "fit/pages/fitter_page.h"
#include "fit/pages/parameter_history.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/x_range_rows.h"

namespace kavolt::fit {

enum SimulateControl : int {
  kCurveName = 1006,
  kSimulatedDependents = 402,
  kUniformX = 1208,
  kSameX = 1209,
  kMatrixForm = 608,
  kCreateCurve = 1007,
};

inline constexpr std::size_t kCurveNameBase = 13;
inline constexpr int kCurveNameLimit = 21;

// The first of the names "<function>_B" to "<function>_Y" (the function's name cut to 13
// characters) that names no dataset yet; the last when all do.
std::string NextSimulatedCurveName(const FitObject& fit);

class SimulatePage : public FitterPage {
 public:
  SimulatePage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  ParameterGrid* RowGrid() override { return &grid_; }
  bool Close() override;
  bool ReadBack() override;
  void ShowParameters() override;
  void ReadParameters() override;

 private:
  int SelectedDependent() const;
  void ShowCurveOptions(int n);
  void ReadRanges(int n);
  void FillRows();
  void ApplyRows();
  void CreateCurve();
  void StepHistory(bool back);
  void EnableHistoryButtons();

  FitObject& fit_;
  ParameterGrid grid_;
  std::vector<ParameterRow> shown_;
  ParameterHistory history_;
  XRangeRows ranges_;
  int rangesOf_ = -1;  // the dependent whose ranges the rows show
};

const platform::forms::DialogTemplate& SimulateTemplate();

}  // namespace kavolt::fit
