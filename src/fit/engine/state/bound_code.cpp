#include "fit/engine/state/bound_code.h"

#include <algorithm>

namespace kavolt::fit {

std::vector<FunctionCode::FitSetData> DescribeFitSets(FitObject& fit) {
  std::vector<FunctionCode::FitSetData> sets(fit.data.SetCount());
  for (int set = 0; set < fit.data.SetCount(); ++set) {
    auto& [places, datasets] = sets[set];
    for (int index : fit.parameters.MapOf(set).first(fit.parameters.Shape().declared)) {
      places.push_back(&fit.parameters.Values()[index]);
    }
    for (const Independent& each : fit.data.VariablesOf(set)) datasets.push_back(each.dataset);
    for (const Dependent& each : fit.data.DependentsOf(set)) datasets.push_back(each.dataset);
  }
  return sets;
}

ChangeTiming ChangeTimingOf(const FitObject& fit) {
  return ChangeTiming{std::max<std::int16_t>(fit.bound->onParamChangeTiming, 0)};
}

void RunOnParamChange(FitObject& fit, ChangeTiming now) {
  if (ChangeTimingOf(fit) == now) fit.code.RunOnParamChange(*fit.bound, DescribeFitSets(fit));
}

}  // namespace kavolt::fit
