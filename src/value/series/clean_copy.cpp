// A copy of the points of a pair series, without its missing points or with them interpolated.

#include <algorithm>
#include <optional>

#include "value/series/pair_vector.h"

namespace kavolt::value {
namespace {

constexpr std::uint32_t kSkipLeading = 0x1;
constexpr std::uint32_t kSkipTrailing = 0x2;
constexpr std::uint32_t kSkipAll = 0x4;
constexpr std::uint32_t kInterpolate = 0x8;

using Point = std::optional<abi::CellPoint>;

// Spaces the points of each gap evenly between its neighbours. A gap at either end stays.
void Interpolate(std::vector<Point>& points) {
  std::ptrdiff_t previous = -1;
  for (std::ptrdiff_t next = 0; next < std::ssize(points); ++next) {
    if (!points[next]) continue;
    const auto steps = static_cast<double>(next - previous);
    for (std::ptrdiff_t i = previous + 1; previous >= 0 && i < next; ++i) {
      const auto between = [&](double a, double b) {
        return a + static_cast<double>(i - previous) * (b - a) / steps;
      };
      points[i] = {.y = between(points[previous]->y, points[next]->y),
                   .x = between(points[previous]->x, points[next]->x)};
    }
    previous = next;
  }
}

}  // namespace

// (source, missing points, first row used, options, first row, last row); the second and the third
// are filled. The source may be this series.
void CBoundPairVector::CleanCopy(const CCallFrame& frame) {
  const std::uint32_t options = frame.GetArgHandle(3);
  const std::int32_t first = frame.GetArgInt(4);
  const std::int32_t last = frame.GetArgInt(5);
  const CDatasetPair& source = PairAt(frame.GetArgObject(0));
  Require(last < kMaxElements, Error::OutOfRange);
  RowRange rows{first >= 0 ? first : source.Rows().first,
                last >= 0 ? last + 1 : std::max(source.Rows().end, 1)};
  Require(rows.Count() > 0, Error::OutOfRange);

  while ((options & kSkipLeading) != 0 && rows.Count() > 0 && !source.GetPoint(rows.first))
    ++rows.first;
  while ((options & kSkipTrailing) != 0 && rows.Count() > 0 && !source.GetPoint(rows.end - 1))
    --rows.end;
  if (rows.Count() == 0) {
    if (IsBlockUsable(0)) Check(SetBlockSize(0, 0));
    return;
  }
  std::vector<Point> points;
  for (std::int32_t row = rows.first; row < rows.end; ++row) {
    const Point point = source.GetPoint(row);
    if (point || (options & kSkipAll) == 0) points.push_back(point);
  }
  if ((options & kInterpolate) != 0) Interpolate(points);

  const auto count = static_cast<std::int32_t>(points.size());
  Check(EnsureBlock(0, count));
  CDatasetPair& y = RequirePair(0);
  CDataset* x = y.GetLinkedDataset();
  Require(x != nullptr, Error::NotAllocated);
  Require(x->SetRange({0, count}) && Slot(0).SetRange({0, count}), Error::Failed);
  for (std::int32_t row = 0; row < count; ++row) {
    y.SetValue(row, points[row] ? points[row]->y : kMissingValue);
    x->SetValue(row, points[row] ? points[row]->x : kMissingValue);
  }
  Slot(0).Resize(count);
  frame.SetArgInt(1,
                  static_cast<std::int32_t>(std::ranges::count(points, false, &Point::has_value)));
  frame.SetArgInt(2, rows.first);
}

}  // namespace kavolt::value
