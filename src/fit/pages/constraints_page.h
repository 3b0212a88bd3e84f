// The Parameter Constraints page: each parameter's lower and upper bound, on or off, inclusive or
// exclusive, and the text of the general linear constraints.
#pragma once

#include <vector>

#include "fit/pages/fitter_page.h"
#include "fit/pages/parameter_rows.h"

namespace kavolt::fit {

// The heading of the constraints' text, which names the box for a screen reader wherever it is.
inline constexpr char kGeneralConstraintsName[] = "General Linear Constraints";

enum ConstraintsControl : int {
  kConstraintsEnabled = 1005,
  kConstraintsText = 1001,
};

class ConstraintsPage : public FitterPage {
 public:
  explicit ConstraintsPage(FitObject& fit);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  ParameterGrid* RowGrid() override { return &grid_; }
  bool Close() override { return ReadBack(); }
  bool ReadBack() override;

 private:
  void Toggle(int id);

  FitObject& fit_;
  ParameterGrid grid_;
  bool edited_ = false;
};

const platform::forms::DialogTemplate& ConstraintsTemplate();

}  // namespace kavolt::fit
