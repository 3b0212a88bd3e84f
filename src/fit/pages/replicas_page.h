// The Replicas page: how many times a peak function's block of parameters is repeated, which of
// them the peaks share, and the peak curves of the fit.
#pragma once

#include "fit/engine/state/parameters.h"
#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

enum ReplicasControl : int {
  kReplicaGroup = 522,
  kReplicaCountLabel = 513,
  kReplicaCount = 519,
  kReplicateFromLabel = 517,
  kReplicateFrom = 514,
  kReplicaSizeLabel = 518,
  kReplicaSize = 515,
  kReplicaSharing = 1504,
  kPeaksDuringFitting = 1502,
  kPeaksWithBaseline = 1503,
};

inline constexpr int kMaxReplicas = 50;

// The block that the replicas repeat, within the function's own parameters: its first index and
// its size. A definition whose offset or size reaches outside them gives the part inside, or none.
struct ReplicaBlock {
  int first = 0;
  int size = 0;
};
ReplicaBlock ReplicaBlockOf(const FitFuncDef& function);

class ReplicasPage : public FitterPage {
 public:
  ReplicasPage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool Close() override { return ReadBack(); }
  bool ReadBack() override;
  std::optional<int> ChosenReplicas() const override {
    return working_ >= 0 ? std::optional<int>(working_) : std::nullopt;
  }

 private:
  void EnableControls();
  void FillSharing();
  void FillCountChoices();
  int LargestCount() const;

  FitObject& fit_;
  PageWindow& window_;
  Parameters::Sharing sharingAtOpen_;
  int working_ = -1;
};

const platform::forms::DialogTemplate& ReplicasTemplate();

}  // namespace kavolt::fit
