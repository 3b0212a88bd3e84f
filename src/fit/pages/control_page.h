// The Control Parameters page: the minimiser's tolerance, its iterations and derivative steps,
// the weighting of each dependent dataset and the digits that each parameter shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/pages/fitter_page.h"
#include "fit/pages/parameter_rows.h"

namespace kavolt::fit {

struct Dependent;

// What a screen reader calls the list of weighted datasets, which no label heads.
inline constexpr char kWeightedDatasetsName[] = "Weighted Datasets";

enum ControlPageControl : int {
  kFixedDelta = 501,
  kTolerance = 502,
  kMinimumDelta = 503,
  kWeightingMethod = 504,
  kDelta = 506,
  kMaximumDelta = 507,
  kMaximumLabel = 508,
  kMinimumLabel = 509,
  kIterationChoices = 510,
  kWeightedDatasets = 512,
  kDeltaLabel = 520,
  kDeltaGroup = 521,
  kAvailableDatasets = 526,
  kAvailableLabel = 527,
  kScaleErrors = 940,
};

inline constexpr int kIterationChoiceValues[] = {2, 5, 10, 20, 30, 50, 100, 200};

// The weighting line of dependent dataset n (from 1) of `count`: the data's name, then how it
// is weighted.
std::string WeightingLine(const Dependent& dependent, const std::string& dataName, int n, int count,
                          const std::string& weightName);

// A typed maximum of iterations: a whole number of at least 1, at most the largest 32-bit one;
// none keeps the old maximum.
std::optional<int> IterationCountOf(std::optional<double> evaluated);

class ControlPage : public FitterPage {
 public:
  ControlPage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  ParameterGrid* RowGrid() override { return &grid_; }
  bool Close() override;
  bool ReadBack() override;

 private:
  void ShowDeltas();
  void EnableBounds();
  void FillAvailableDatasets();
  void FillIterations();
  void FillWeighting();
  std::string DataName(const Dependent& dependent) const;
  std::string LineOf(int n) const;
  void ShowWeightingDataset(int n);
  bool ApplyWeightingMethod(int n);
  void ChooseMethod();
  void ChooseWeightDataset();
  void UpdateScaleErrorsBox();
  void ReadNumber(int id, double& field);
  void ReadIterations();

  FitObject& fit_;
  ParameterGrid grid_;
  std::vector<std::int32_t> datasetIds_;  // of the items of 526
};

const platform::forms::DialogTemplate& ControlPageTemplate();

}  // namespace kavolt::fit
