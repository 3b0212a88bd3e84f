// What the values that are bound to a dataset leave to the core.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "abi/binding_records.h"
#include "core/project/project.h"
#include "core/requests/request_table.h"
#include "coreutil/permutation.h"
#include "platform/integers.h"

namespace kavolt::core {
namespace {

using abi::RowRange;
using abi::TrimOptions;

bool DatasetChanged(Core&, Dataset& dataset, const abi::ChangeNotice& notice) {
  dataset.usage.changes |= notice.flags;
  return true;
}

bool SetRangeFormat(Core&, Dataset& dataset, std::int32_t flags) {
  dataset.usage.rangeFlags = flags;
  return true;
}

bool SetDisplayRange(Core&, Dataset& dataset, abi::DisplayRange& range) {
  using Phase = abi::DisplayRange::Phase;
  if (range.phase != Phase::Set) range.shown = dataset.usage.shown.value_or(dataset.Rows());
  if (range.phase != Phase::Query) dataset.usage.shown = range.rows;
  return true;
}

// A state stays open until all who opened or joined it have closed it.
int ExchangeState(Core&, Dataset& dataset, const abi::StateRecord& record) {
  using Step = abi::StateRecord::Step;
  int& users = dataset.usage.stateUsers;
  if (record.step == Step::Open || (record.step == Step::Join && users > 0)) ++users;
  if (record.step == Step::Close && users > 0) --users;
  return users > 0;
}

bool ExchangeCell(Core&, Dataset& dataset, abi::TypedCell& cell) {
  using abi::CellKind;
  if (!dataset.Rows().Contains(cell.index)) return false;
  if (cell.operation == abi::TypedCell::Operation::Read) {
    cell.real = dataset.Number(cell.index);
    cell.single = static_cast<float>(cell.real);
    cell.integer = platform::WrapTo<std::int32_t>(cell.real);
    cell.narrow = static_cast<std::int16_t>(cell.integer);
    return true;
  }
  if (cell.operation != abi::TypedCell::Operation::Write) return false;
  switch (dataset.Kind()) {
    case CellKind::Float:
      return dataset.SetNumber(cell.index, cell.single);
    case CellKind::Short:
      return dataset.SetNumber(cell.index, cell.narrow);
    case CellKind::UInt:
      return dataset.SetNumber(cell.index, static_cast<std::uint32_t>(cell.integer));
    case CellKind::Char:
    case CellKind::Byte:
    case CellKind::UShort:
    case CellKind::Int:
      return dataset.SetNumber(cell.index, cell.integer);
    default:
      return dataset.SetNumber(cell.index, cell.real);
  }
}

bool FillWithX(Core&, Dataset& dataset, const Dataset& source) {
  const RowRange rows = source.Rows();
  bool filled = dataset.Resize(rows);
  for (int row = rows.first; filled && row < rows.end; ++row)
    filled = dataset.SetNumber(row, source.X(row));
  return filled;
}

const Dataset* ErrorsOf(const Dataset* dataset, ColumnRole role) {
  return dataset && dataset->Sheet() ? dataset->Sheet()->ErrorsOf(*dataset, role) : nullptr;
}

bool GetRelated(Core& core, Ignored, abi::RelatedDatasets& related) {
  const Dataset* dataset = core.Datasets().FromHandle(related.of);
  if (dataset == nullptr) return false;
  related.count = 0;
  const auto add = [&](const Dataset* errors, abi::Relation relation) {
    if (errors != nullptr) related.entries[related.count++] = {errors->Handle(), relation};
  };
  const Dataset* ownXErrors = ErrorsOf(dataset, ColumnRole::XError);
  add(ownXErrors != nullptr ? ownXErrors : ErrorsOf(dataset->XDataset(), ColumnRole::XError),
      abi::Relation::XError);
  add(ErrorsOf(dataset, ColumnRole::YError), abi::Relation::YError);
  return true;
}

// The datasets with rows that take their x values from `x`.
std::vector<Dataset*> FollowersOf(Core& core, const Dataset& x) {
  std::vector<Dataset*> datasets = core.Datasets().All();
  std::erase_if(datasets, [&](const Dataset* other) {
    return other == &x || other->XDataset() != &x || other->Rows().Count() == 0;
  });
  return datasets;
}

// Every dataset that shares the x values moves along, or its points would come apart.
bool SortByX(Core& core, Dataset& dataset, const abi::SortOrder& order) {
  Dataset* x = dataset.XDataset();
  if (x == nullptr) return false;
  const RowRange rows = Intersect(dataset.Rows(), x->Rows());
  const double sign = order.order == abi::SortOrder::kAscending ? 1 : -1;
  const auto rank = [&](std::uint32_t i) {
    const double value = x->Number(rows.first + static_cast<int>(i));
    const bool last = IsMissing(value) || std::isnan(value);
    return std::pair(last, last ? 0 : sign * value);
  };
  std::vector<std::uint32_t> from(rows.Count());
  std::iota(from.begin(), from.end(), 0U);
  if (std::ranges::is_sorted(from, {}, rank)) return true;
  std::ranges::stable_sort(from, {}, rank);

  std::vector<Dataset*> moved = FollowersOf(core, *x);
  moved.push_back(x);
  for (Dataset* member : moved) {
    for (int row : {rows.first, rows.end - 1}) {
      if (!member->Rows().Contains(row) && !member->SetNumber(row, kMissingValue)) return false;
    }
  }
  for (Dataset* member : moved) {
    coreutil::PermuteBySwaps(
        from, [&](int a, int b) { member->SwapRows(rows.first + a, rows.first + b); });
  }
  return true;
}

bool IsTrimmed(const Dataset& dataset, int row, TrimOptions options) {
  const bool lacksX = (options.flags & TrimOptions::kWholePoints) != 0 && IsMissing(dataset.X(row));
  return !dataset.IsMasked(row) && (lacksX || IsMissing(dataset.Number(row)));
}

// The x dataset, if it is to be trimmed too.
Dataset* TrimmedX(const Dataset& dataset, TrimOptions options) {
  return (options.flags & TrimOptions::kTogetherWithX) != 0 ? dataset.XDataset() : nullptr;
}

void RemoveRows(Dataset& dataset, RowRange removed) {
  const RowRange rows = dataset.Rows();
  removed = Intersect(removed, rows);
  for (int row = removed.end; row < rows.end; ++row) dataset.SwapRows(row - removed.Count(), row);
  dataset.Resize({rows.first, rows.end - removed.Count()});
}

// Points whose x values other datasets share cannot move up, so they stay where they are.
int TrimLeading(Core& core, Dataset& dataset, const TrimOptions& options) {
  const RowRange rows = dataset.Rows();
  RowRange trimmed{rows.first, rows.first};
  while (trimmed.end < rows.end && IsTrimmed(dataset, trimmed.end, options)) ++trimmed.end;
  Dataset* x = TrimmedX(dataset, options);
  const bool pinned =
      x != nullptr && (FollowersOf(core, *x).size() > 1 || x->Rows().first > rows.first);
  if ((options.flags & TrimOptions::kMoveUp) == 0 || pinned) {
    dataset.SetRows({trimmed.end, rows.end});
  } else {
    RemoveRows(dataset, trimmed);
    if (x != nullptr && x != &dataset) RemoveRows(*x, trimmed);
  }
  return trimmed.Count();
}

int TrimTrailing(Core& core, Dataset& dataset, const TrimOptions& options) {
  const RowRange rows = dataset.Rows();
  RowRange trimmed{rows.end, rows.end};
  while (trimmed.first > rows.first && IsTrimmed(dataset, trimmed.first - 1, options))
    --trimmed.first;
  Dataset* x = TrimmedX(dataset, options);
  if (x != nullptr && FollowersOf(core, *x).size() == 1) RemoveRows(*x, trimmed);
  if ((options.flags & TrimOptions::kDrop) != 0) {
    RemoveRows(dataset, trimmed);
  } else {
    dataset.SetRows({rows.first, trimmed.first});
  }
  return trimmed.Count();
}

std::uint32_t IssueNameHandle(Core& core, std::string_view name) {
  std::vector<std::string>& names = core.GetProject().handledNames;
  auto found = std::ranges::find(names, name);
  if (found == names.end()) found = names.emplace(found, name);
  return static_cast<std::uint32_t>(found - names.begin()) + 1;
}

bool GetNameOfHandle(Core& core, char* buffer, std::uint32_t handle) {
  const std::vector<std::string>& names = core.GetProject().handledNames;
  return handle >= 1 && handle <= names.size() &&
         platform::CopyToTextBuffer(names[handle - 1], buffer);
}

}  // namespace

void AddBindingRequests(RequestTable& table) {
  using abi::Request;
  table.Add<DatasetChanged>(Request::DatasetChanged);
  table.Add<SetRangeFormat>(Request::SetRangeFormat);
  table.Add<SetDisplayRange>(Request::SetDisplayRange);
  table.Add<ExchangeState>(Request::ExchangeState);
  table.Add<ExchangeCell>(Request::ExchangeCell);
  table.Add<FillWithX>(Request::FillWithX);
  table.Add<GetRelated>(Request::GetRelated);
  table.Add<SortByX>(Request::SortByX);
  table.Add<TrimLeading>(Request::TrimLeading);
  table.Add<TrimTrailing>(Request::TrimTrailing);
  table.Add<IssueNameHandle>(Request::IssueNameHandle);
  table.Add<GetNameOfHandle>(Request::GetNameOfHandle);
}

}  // namespace kavolt::core
