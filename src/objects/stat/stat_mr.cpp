#include "objects/stat/stat_mr.h"

#include <fmt/core.h>

#include <algorithm>

namespace kavolt::stat {

StatMR::StatMR(StatProperties& owner) : MRPRRegression(owner) {
  DeclareSubMembers({{&pIn_, "PIN"},
                     {&pOut_, "POUT"},
                     {&yData_, "YDATA"},
                     {&xData_, "XDATA"},
                     {&regressorCount_, "NUMX"},
                     {&bestR2Worksheet_, "BESTR2WKS"}});
  DeclareCoefficients();
}

bool StatMR::Compute() {
  ClearResults();
  const int k = xData_.Count();
  regressorCount_.SetValue(k);
  if (k > kMaxRegressors) {
    return Fail(StatError::ElementIndex, fmt::format("more than {} regressors", kMaxRegressors));
  }
  const auto points = LoadRows();
  if (!points) return false;
  if (points->Count() <= k + 1) return Fail(StatError::TooFewRows, "too few complete rows");

  NuCvec means(k);
  for (std::size_t i = 0; i < points->x.size(); ++i) means[i % k] += points->x[i];
  for (Real& mean : means) mean /= points->Count();
  const auto fit = Solve(*points, k, [&](int i, std::span<Real> terms) {
    terms[0] = 1;
    for (int j = 0; j < k; ++j) terms[j + 1] = points->x[std::size_t(i) * k + j] - means[j];
  });
  if (!fit) return false;

  NuMX toRaw = NuMX::Identity(k + 1);
  for (int j = 0; j < k; ++j) toRaw(0, j + 1) = -means[j];
  StoreResults(*fit, toRaw);

  nu::NuResultData residuals(stat_.resData.Text());
  return WriteResiduals(
      residuals, *points, [&](int i) { return fit->residuals[i]; },
      residuals.Rows().first - dataRows_.first);
}

// The rows in which no value is missing.
std::optional<Points> StatMR::LoadRows() {
  const std::string& sheet = stat_.worksheet.Text();
  nu::NuSourceData y;
  y.AttachColumn(sheet, yData_.Text());
  if (!CheckSource(y, sheet + '_' + yData_.Text(), StatError::DataUnbound, StatError::DataEmpty)) {
    return std::nullopt;
  }
  dataRows_ = y.Rows();
  std::vector<nu::NuSourceData> regressors(xData_.Count());
  for (int j = 0; j < xData_.Count(); ++j) {
    regressors[j].AttachColumn(sheet, *xData_.GetAt(j));
    if (regressors[j].HasFailed()) return std::nullopt;
    dataRows_.first = std::max(dataRows_.first, regressors[j].Rows().first);
  }

  const auto isAbsent = [](double value) { return std::isnan(FromCell(value)); };
  Points points;
  std::vector<double> x(regressors.size());
  for (int row = dataRows_.first; row < dataRows_.end; ++row) {
    const double value = y.GetValue(row);
    for (std::size_t j = 0; j < x.size(); ++j) x[j] = regressors[j].GetValue(row);
    if (isAbsent(value) || std::ranges::any_of(x, isAbsent)) continue;
    points.rows.push_back(row);
    points.x.insert(points.x.end(), x.begin(), x.end());
    points.y.push_back(value);
  }
  return points;
}

}  // namespace kavolt::stat
