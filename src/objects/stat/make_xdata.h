// MAKEX, the x values for a fitted curve.
#pragma once

#include "objects/stat/stat_method.h"

namespace kavolt::stat {

// MAKEX fills FITXDATA with the x values for a fitted curve.
class MakeXdata : public StatMethod {
 public:
  explicit MakeXdata(StatProperties& owner);

 private:
  bool Compute() override;

  nu::NuInt count_;
  nu::NuReal first_, last_;
  nu::NuReal margin_;  // on each side, in percent of the interval
};

}  // namespace kavolt::stat
