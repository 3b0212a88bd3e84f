#include "objects/stat/regression.h"

#include <fmt/core.h>

#include <algorithm>
#include <numeric>

#include "coreutil/lent_points.h"
#include "framework/nu/host.h"
#include "objects/stat/parts.h"
#include "platform/vector_clones.h"

namespace kavolt::stat {
namespace {

using AccessMode = nu::NuData::AccessMode;

constexpr double kSmallestErrorBar = 1e-99;

template <class Function>
bool Tabulate(nu::NuData& target, const nu::NuData& grid, Function valueAt) {
  target.SetAccessFlags(AccessMode::Alternate2);
  for (int row = grid.Rows().first; row < grid.Rows().end; ++row) {
    const Real x = FromCell(grid.GetValueFlagged(row));
    if (!target.SetValueFlagged(row, std::isnan(x) ? kMissingValue : ToCell(valueAt(x))))
      return false;
  }
  return true;
}

// A point is left out where the core would not answer it, as where its x or y holds no number.
// The test has no branch, so that a loop of it can run in vector lanes.
bool IsGap(double x, double y) {
  return IsMissing(x) | IsMissing(y) | std::isnan(x) | std::isnan(y);
}

bool IsPoint(double x, double y) { return !IsGap(x, y); }

// The rows are counted in lanes, without a branch, so that the test takes the vector unit.
KAVOLT_VECTOR_CLONES [[gnu::flatten]] bool HasNoGap(const double* x, const double* y, int count) {
  constexpr int kLanes = 8;
  double gaps[kLanes] = {};
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) gaps[lane] += IsGap(x[i + lane], y[i + lane]);
  }
  for (; i < count; ++i) gaps[0] += IsGap(x[i], y[i]);
  return std::ranges::all_of(gaps, [](double lane) { return lane == 0; });
}

bool AreAllPoints(const double* x, const double* y, int count) {
  std::vector<char> isWhole(PartCount(count));
  ForEachPart(count, [&](int part, int first, int size) {
    isWhole[part] = HasNoGap(x + first, y + first, size);
  });
  return std::ranges::all_of(isWhole, [](char whole) { return whole != 0; });
}

// The points are read in place where every row of the range is one and the cells are all there.
bool ReadLentInPlace(const coreutil::LentPoints& lent, abi::RowRange rows, Points& points) {
  const int count = rows.Count();
  const double* x = lent.XInPlace(rows.first, count);
  const double* y = lent.YInPlace(rows.first, count);
  if (x == nullptr || y == nullptr || !AreAllPoints(x, y, count)) return false;
  points.inPlace = {.x = x, .y = y, .count = count};
  return true;
}

// The lent columns are copied whole, and the points that are not there are then squeezed out.
// Resizing keeps what the buffers held, so nothing is filled twice.
void TakeLentPoints(const coreutil::LentPoints& lent, abi::RowRange rows, Points& points) {
  const int count = rows.Count();
  points.x.resize(count);
  points.y.resize(count);
  lent.CopyX(rows.first, count, points.x.data());
  lent.CopyY(rows.first, count, points.y.data());
  int kept = 0;
  while (kept < count && IsPoint(points.x[kept], points.y[kept])) ++kept;
  if (kept == count) return;
  points.rows.resize(count);
  std::iota(points.rows.begin(), points.rows.begin() + kept, rows.first);
  for (int i = kept; i < count; ++i) {
    const double x = points.x[i], y = points.y[i];
    if (!IsPoint(x, y)) continue;
    points.x[kept] = x;
    points.y[kept] = y;
    points.rows[kept] = rows.first + i;
    ++kept;
  }
  points.x.resize(kept);
  points.y.resize(kept);
  points.rows.resize(kept);
}

}  // namespace

bool Regression::CheckSource(nu::NuData& source, std::string_view name, StatError unbound,
                             StatError empty) const {
  if (source.HasFailed()) return Fail(unbound, fmt::format("there is no dataset '{}'", name));
  return source.ClipRange(1) || Fail(empty, fmt::format("{} has no rows", name));
}

// The buffers are kept from one call to the next: a million points would otherwise be fresh memory,
// faulted in page by page, at each.
const Points* Regression::LoadPoints(const Input& input) {
  nu::NuSourceData data(stat_.data.Text());
  if (!CheckSource(data, stat_.data.Text(), input.unbound, input.empty)) return nullptr;

  // A mistyped name must not turn a weighted fit into an unweighted one.
  const nu::NuErrData errors(stat_.errBarData.Text());
  if (!stat_.errBarData.IsEmpty() && errors.HasFailed()) {
    Fail(input.badWeight, fmt::format("there is no dataset '{}'", stat_.errBarData.Text()));
    return nullptr;
  }

  dataRows_ = data.Rows();
  Points& points = points_;
  const auto lent = coreutil::LentPoints::Borrow(nu::Host(), data.Handle());
  points.sigma.clear();
  points.rows.clear();
  points.firstRow = dataRows_.first;
  points.inPlace.reset();
  if (lent && !errors.IsBound()) {
    // Writing residuals may move the cells that the points are read from.
    const bool mayReadInPlace = input.readsInPlace && stat_.resData.IsEmpty();
    if (!mayReadInPlace || !ReadLentInPlace(*lent, dataRows_, points)) {
      TakeLentPoints(*lent, dataRows_, points);
    }
    return &points;
  }
  for (auto* column : {&points.x, &points.y}) column->clear();
  points.rows.reserve(dataRows_.Count());
  points.x.reserve(dataRows_.Count());
  points.y.reserve(dataRows_.Count());
  for (int row = dataRows_.first; row < dataRows_.end; ++row) {
    const auto point = lent ? lent->At(row) : data.GetInfo(row);
    if (!point || std::isnan(point->x) || std::isnan(point->y)) continue;
    points.rows.push_back(row);
    points.x.push_back(point->x);
    points.y.push_back(point->y);
    if (!errors.IsBound()) continue;
    const double sigma = points.sigma.emplace_back(errors.GetValue(row));
    if ((input.takesNegativeErrors ? std::fabs(sigma) : sigma) >= kSmallestErrorBar) continue;
    errors.LogError(StatError::ErrorBarTooSmall, {});
    Fail(input.badWeight, fmt::format("the error bar in row {} is missing or too small", row + 1));
    return nullptr;
  }
  return &points;
}

bool Regression::WriteResiduals(nu::NuData& target, const Points& points,
                                const std::function<double(int)>& residualAt, int shift) const {
  for (int i = 0; target.IsBound() && i < points.Count(); ++i) {
    if (target.SetValue(points.Row(i) + shift, residualAt(i))) continue;
    nu::ExplainFailure(0, "cannot write the residuals");
    return false;
  }
  return true;
}

bool Regression::WriteCurves(const Curve& curve, StatError failure) const {
  nu::NuSourceData grid(stat_.fitXData.Text());
  if (grid.IsEmptyRange()) return true;
  grid.SetAccessFlags(AccessMode::Alternate1);
  nu::NuResultData fitted(stat_.fitYData.Text());
  if ((!fitted.IsBound() && fitted.HasFailed()) || !Tabulate(fitted, grid, curve.valueAt)) {
    return Fail(failure, fmt::format("cannot write the curve to '{}'", stat_.fitYData.Text()));
  }
  return WriteBands(grid, curve, failure);
}

bool Regression::WriteBands(const nu::NuData& grid, const Curve& curve, StatError failure) const {
  const struct {
    const std::string& name;
    int side;
    bool isPrediction;
  } bands[] = {{stat_.uclData.Text(), +1, false},
               {stat_.lclData.Text(), -1, false},
               {stat_.uplData.Text(), +1, true},
               {stat_.lplData.Text(), -1, true}};

  const Real scale = t_.Load() * stat_.sd.Load();
  for (const auto& band : bands) {
    nu::NuResultData target(band.name);
    if (!target.IsBound()) continue;
    if (!curve.leverageAt) {
      LogError(StatError::BadOrder, {});
      LogError(band.isPrediction ? StatError::PredictionBand : StatError::ConfidenceBand, {});
      return Fail(failure, "a constant has no bands");
    }
    // A new observation has a variance of its own besides that of the curve.
    const auto limitAt = [&](Real x) {
      return curve.valueAt(x) +
             band.side * scale * std::sqrt(curve.leverageAt(x) + band.isPrediction);
    };
    if (!Tabulate(target, grid, limitAt)) return Fail(failure, "cannot write " + band.name);
  }
  return true;
}

}  // namespace kavolt::stat
