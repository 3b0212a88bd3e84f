#include "objects/stat/make_xdata.h"

namespace kavolt::stat {

MakeXdata::MakeXdata(StatProperties& owner) : StatMethod(owner) {
  DeclareSubMembers(
      {{&count_, "FITNPTS"}, {&first_, "FITX1"}, {&last_, "FITX2"}, {&margin_, "MARGIN"}});
}

bool MakeXdata::Compute() {
  nu::NuResultData grid(stat_.fitXData.Text());
  if (grid.HasFailed()) return false;
  grid.SetAccessFlags(nu::NuData::AccessMode::Alternate1);
  if (!grid.SetRange({0, count_.Value()}) || grid.IsEmptyRange()) {
    nu::ExplainFailure(0, "FITNPTS is no possible number of rows");
    return false;
  }
  const Real first = FromCell(stat_.ToApparent(first_.Value()));
  const Real last = FromCell(stat_.ToApparent(last_.Value()));
  const Real margin = FromCell(margin_.Value()) * (last - first) / 100;
  const double from = stat_.FromApparent(ToCell(first - margin));
  const double to = stat_.FromApparent(ToCell(last + margin));
  return stat_.FillLinear(grid, from, to);
}

}  // namespace kavolt::stat
