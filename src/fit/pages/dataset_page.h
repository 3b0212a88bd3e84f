// The Select Dataset page: binds the function's variables to the project's datasets, with their
// ranges and step, in one group or several fitted together with shared parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/engine/state/fit_data.h"
#include "fit/engine/state/parameters.h"
#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

// What a screen reader calls the boxes of the rows' range, on either side of "<= Row <=".
inline constexpr char kRangeBeginName[] = "First row";
inline constexpr char kRangeEndName[] = "Last row";

enum DatasetPageControl : int {
  kRelationList = 712,
  kDatasetList = 702,
  kCurrentFolderOnly = 1002,
  kRangeBegin = 710,
  kRangeEnd = 711,
  kRangeToggle = 723,
  kRowRangeLabel = 725,
  kStepSize = 505,
  kStepLabel = 717,
  kAssign = 706,
  kAssignX = 721,
  kMultipleDatasets = 716,
  kAddData = 719,
  kRemoveData = 720,
  kSharingList = 724,
  kSharingLabel = 714,
  kStartFitting = 1901,
  kCloseWindow = 1701,
  kDatasetsHeading = 707,
  kRangeHeading = 713,
};

// Where the relation list's columns start, in pixels from the text's left edge: the kind ("Dep",
// "Indep"), the dataset and its range. Each leaves 8 pixels after the widest entry before it.
struct RelationTabs {
  int kind = 0;
  int dataset = 0;
  int range = 0;
};
inline constexpr int kRelationTabGap = 8;
inline constexpr std::size_t kRelationDatasetWidth = 32;  // characters of a name that count
RelationTabs ComputeRelationTabs(int widestName, int kindWidth, int widestDataset);

// The rows of dependent `n` that the fit takes: its own, within those of an x taken by rows.
abi::RowRange FittedRows(const FitData& data, int n);

inline constexpr std::string_view kMissingDataset = "???    ";
inline constexpr std::string_view kNoDatasetSelected = "No data set selceted";

// What a line of the relation list stands for.
struct DataRelation {
  bool dependent = true;
  int index = 0;  // of the dependent dataset or of the variable record, from 0
};

// A typed row number: a whole number from `lowest` to `highest`; none keeps the old one.
std::optional<int> RowNumberOf(std::optional<double> evaluated, int lowest, int highest);

class DatasetPage : public FitterPage {
 public:
  DatasetPage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool Close() override;
  bool ReadBack() override { return true; }
  void Refresh() override;

 private:
  void FillDatasets();
  void FillRelations(int select);
  std::string DisplayName(DatasetHandle dataset) const;
  std::string DependentLine(int n) const;
  std::string VariableLine(int v) const;
  std::optional<DataRelation> Selected() const;
  void ShowSelected();
  void ShowChosenRange();
  void AssignSelected(bool asX);
  void ReadRanges(const DataRelation& relation, DatasetHandle dataset);
  std::optional<double> Evaluate(int id) const;
  void ToggleRangeKind();
  void ApplyMultipleMode();
  void ChangeGroups(int by);
  void FillSharing();
  void ToggleSharing(int parameter);
  DatasetHandle SelectedDataset() const;

  FitObject& fit_;
  PageWindow& window_;
  Parameters::Sharing sharingAtOpen_;
  std::vector<std::int32_t> datasetIds_;
  std::vector<DataRelation> relations_;
  bool multiple_ = false;
};

const platform::forms::DialogTemplate& DatasetTemplate(bool basic);

}  // namespace kavolt::fit
