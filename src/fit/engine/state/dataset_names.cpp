#include "fit/engine/state/dataset_names.h"

namespace kavolt::fit {

std::string NameOf(const FitObject& fit, DatasetHandle dataset) {
  return fit.host.DatasetName(dataset).value_or("");
}

ColumnLocation LocateColumn(const FitObject& fit, DatasetHandle dataset) {
  char sheet[abi::kTextCapacity];
  abi::ColumnPlace place{.dataset = dataset, .sheetName = sheet};
  if (!fit.host.Ask(abi::Request::LocateColumn, &place)) return {};
  return {sheet, place.column};
}

}  // namespace kavolt::fit
