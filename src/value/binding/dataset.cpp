#include "value/binding/dataset.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "abi/missing.h"
#include "platform/text.h"
#include "value/module.h"

namespace kavolt::value {

using abi::DatasetHandle;
using abi::Request;
using abi::RowRange;
using Phase = abi::DisplayRange::Phase;

template <class Data>
bool CDataset::Ask(Request request, Data data) const {
  return handle_ != nullptr && Host().Ask(request, handle_, data);
}

CDataset::CDataset(const DatasetLocator& locator) : useRequestedRange_(locator.useRequestedRange) {
  switch (locator.kind) {
    case DatasetLocator::Kind::Existing:
      AttachExisting(locator.name.c_str());
      break;
    case DatasetLocator::Kind::Name:
      AttachByName(locator.name);
      break;
    case DatasetLocator::Kind::NamedColumn:
      AttachByPair(locator.name.c_str(), locator.columnName.c_str());
      break;
    case DatasetLocator::Kind::Column:
      AttachColumn(locator.name.c_str(), locator.column);
      break;
  }
}

CDataset::CDataset(const CDataset& other)
    : handle_(other.handle_),
      binding_(other.binding_),
      rows_(other.rows_),
      display_{.rows = rows_, .phase = Phase::Bind},
      highestWritten_(other.highestWritten_),
      access_(other.access_),
      useRequestedRange_(other.useRequestedRange_) {
  Ask(Request::SetDisplayRange, &display_);
}

CDataset::~CDataset() { Unbind(); }

bool CDataset::Bind(DatasetHandle handle) {
  handle_ = handle;
  TakeBounds();
  display_ = {.rows = rows_, .phase = Phase::Bind};
  Ask(Request::SetDisplayRange, &display_);
  return handle_ != nullptr;
}

void CDataset::Unbind() {
  if (lifetime_ == Lifetime::Temporary) ReleaseTemp();
  if (handle_ != nullptr) {
    const bool modified = modified_;
    const bool grew = Flush();
    NotifyChanged((modified ? abi::ChangeNotice::kModified : 0) |
                  (redraw_ ? abi::ChangeNotice::kRedraw : 0) |
                  (grew ? abi::ChangeNotice::kRangeGrew : 0));
    if (grew) RestoreDisplayRange();
  }
  handle_ = nullptr;
  lifetime_ = Lifetime::Lasting;
  binding_ = {};
  rows_ = {};
  highestWritten_ = -1;
  modified_ = redraw_ = false;
}

void CDataset::TakeBounds() { rows_ = useRequestedRange_ ? GetRequestedRange() : binding_.data; }

bool CDataset::AttachByName(std::string_view name) {
  Unbind();
  if (name.empty())
    return Bind(Host().Send<DatasetHandle>(Request::FindDataset, nullptr, &binding_));
  return Bind(Host().FindDataset(name.substr(0, abi::kMaxDatasetName), &binding_));
}

bool CDataset::AttachColumn(const char* worksheet, int column) {
  Unbind();
  if (worksheet == nullptr || column < 0 || column == std::numeric_limits<int>::max()) return false;
  binding_.first = column + 1;
  return Bind(Host().Send<DatasetHandle>(Request::FindColumn, worksheet, &binding_));
}

bool CDataset::AttachByPair(const char* worksheet, const char* column) {
  Unbind();
  if (platform::ViewOf(worksheet).empty() || platform::ViewOf(column).empty()) return false;
  abi::ColumnBinding found{.column = column};
  const auto handle = Host().Send<DatasetHandle>(Request::FindColumnByName, worksheet, &found);
  binding_ = found.binding;
  return Bind(handle);
}

bool CDataset::AttachExisting(DatasetHandle handle) {
  Unbind();
  if (handle == nullptr || !Host().Ask(Request::CheckDataset, handle)) return false;
  // The text may be a copy, and only the core's own is a lasting handle.
  return Bind(Host().FindDataset(handle, &binding_));
}

bool CDataset::CreateTemp(int rows, abi::CellKind kind) {
  const abi::TemporaryOptions options{.rows = std::max(rows, 0), .kind = kind};
  if (!AttachExisting(Host().Send<DatasetHandle>(Request::CreateTemporary, nullptr, &options))) {
    return false;
  }
  lifetime_ = Lifetime::Temporary;
  return true;
}

bool CDataset::CopyTempOf(const CDataset& other) {
  if (handle_ != nullptr || other.handle_ == nullptr) return false;
  if (!AttachExisting(Host().Send<DatasetHandle>(Request::CreateTemporary, other.handle_))) {
    return false;
  }
  lifetime_ = Lifetime::Temporary;
  return true;
}

std::optional<std::string> CDataset::GetLabel() const {
  return handle_ != nullptr ? Host().DatasetName(handle_) : std::nullopt;
}

bool CDataset::SetDeleteTemp(bool deleteIt) {
  if (lifetime_ == Lifetime::Lasting) return false;
  lifetime_ = deleteIt ? Lifetime::Temporary : Lifetime::KeptTemporary;
  return true;
}

void CDataset::TakeTempFrom(CDataset& other) {
  if (handle_ == other.handle_) lifetime_ = std::exchange(other.lifetime_, Lifetime::Lasting);
}

bool CDataset::ReleaseTemp() {
  if (std::exchange(lifetime_, Lifetime::Lasting) == Lifetime::Lasting) return false;
  return Host().Ask(Request::DeleteTemporary, std::exchange(handle_, nullptr));
}

bool CDataset::HasRequestedData() const {
  return handle_ != nullptr && GetRequestedRange().Count() > 0 && binding_.data.Count() > 0;
}

bool CDataset::SetRange(RowRange rows) {
  const std::optional<std::int32_t> flags = abi::RangeFlags(format_);
  if (!flags) return false;
  const abi::RangeSetting setting{.rows = rows, .flags = *flags};
  if (!Ask(Request::SetRange, &setting)) return false;
  binding_ = {.first = rows.first, .end = rows.end, .data = rows};
  rows_ = rows;
  modified_ = false;
  highestWritten_ = rows.Count() > 0 ? rows.first : -1;
  return true;
}

bool CDataset::Resize(int count) {
  if (count < 1) return false;
  const abi::RangeSetting setting{.rows = {std::min(rows_.first, count), count},
                                  .flags = *abi::RangeFlags(abi::kDefaultRangeFormat)};
  const bool resized = Ask(Request::ResizeDataset, &setting);
  RefetchRange();
  return resized;
}

bool CDataset::ClipRange(int needed) {
  abi::Binding used = binding_;
  if (!Ask(Request::GetUsedRows, &used)) return false;
  rows_ = {std::max(rows_.first, used.first), std::min(rows_.end, used.end)};
  return rows_.Count() >= needed;
}

void CDataset::RefetchRange() {
  if (!Ask(Request::GetBinding, &binding_)) return;
  TakeBounds();
  // Rows that were dropped since they were written must not come back with the next flush.
  highestWritten_ = std::min(highestWritten_, rows_.end - 1);
}

bool CDataset::Flush(std::optional<std::int32_t> format) {
  if (highestWritten_ < rows_.end) {
    if (const auto flags = format ? abi::RangeFlags(*format) : std::nullopt) {
      Ask(Request::SetRangeFormat, *flags);
    }
    return false;
  }
  // Another binding may have added rows as well.
  abi::Binding used;
  if (!Ask(Request::GetUsedRows, &used)) return false;
  const std::int32_t ownFormat = SetFormat(format.value_or(format_));
  SetRange({std::min(binding_.first, used.first), std::max(highestWritten_ + 1, used.end)});
  SetFormat(ownFormat);
  return true;
}

void CDataset::SetDisplayRange(RowRange rows) {
  display_.rows = rows;
  display_.phase = Phase::Set;
  Ask(Request::SetDisplayRange, &display_);
}

// An end that somebody else has moved meanwhile stays where they put it.
void CDataset::RestoreDisplayRange() {
  const RowRange before = display_.shown;
  const RowRange own = display_.rows;
  display_.phase = Phase::Query;
  if (!Ask(Request::SetDisplayRange, &display_)) return;
  const RowRange now = display_.shown;
  SetDisplayRange({now.first == own.first ? before.first : now.first,
                   now.end == own.end ? before.end : now.end});
}

int CDataset::Trim(TrimSide side, std::int32_t options) {
  if (handle_ == nullptr) return -1;
  const abi::TrimOptions record{options};
  const int trimmed = Host().Send<int>(
      side == TrimSide::Leading ? Request::TrimLeading : Request::TrimTrailing, handle_, &record);
  RefetchRange();
  return trimmed;
}

std::int32_t CDataset::SetFormat(std::int32_t format) { return std::exchange(format_, format); }

double CDataset::GetValue(int row) const {
  constexpr Request kReads[] = {Request::ReadNumber, Request::ReadNumberAlt1,
                                Request::ReadNumberAlt2};
  if (handle_ == nullptr) return kMissingValue;
  return Host().ReadNumber(handle_, row, kReads[static_cast<int>(access_)]).value_or(kMissingValue);
}

double CDataset::GetValueAt(double x) const {
  if (handle_ == nullptr || IsMissing(x)) return kMissingValue;
  return Host().ReadValueAtX(handle_, x).value_or(kMissingValue);
}

std::optional<std::string> CDataset::GetText(int row) const {
  return handle_ != nullptr ? Host().ReadText(handle_, row) : std::nullopt;
}

double CDataset::GetX(int row) const {
  abi::CellPoint point{.row = row};
  return Ask(Request::ReadX, &point) ? point.x : kMissingValue;
}

std::optional<abi::CellPoint> CDataset::GetPoint(int row) const {
  const abi::CellPoint point{.row = row, .y = GetValue(row), .x = GetX(row)};
  if (IsMissing(point.x) || IsMissing(point.y)) return std::nullopt;
  return point;
}

bool CDataset::NoteWritten(bool accepted, int row) {
  if (!accepted) return false;
  highestWritten_ = std::max(highestWritten_, row);
  modified_ = true;
  return true;
}

bool CDataset::SetValue(int row, double value) {
  return NoteWritten(handle_ != nullptr && Host().WriteNumber(handle_, row, value), row);
}

bool CDataset::SetValueFlagged(int row, double value) {
  constexpr Request kWrites[] = {Request::WriteNumber, Request::WriteNumberAlt1,
                                 Request::WriteNumberAlt2};
  if (handle_ == nullptr) return false;
  if (!Host().WriteNumber(handle_, row, value, kWrites[static_cast<int>(access_)])) return false;
  highestWritten_ = std::max(highestWritten_, row);
  return true;
}

bool CDataset::SetText(int row, const char* text) {
  return NoteWritten(handle_ != nullptr && text != nullptr && Host().WriteText(handle_, row, text),
                     row);
}

bool CDataset::SwapRows(int a, int b) {
  const abi::RowPair pair{a, b};
  return Ask(Request::SwapRows, &pair);
}

bool CDataset::ExchangeCell(abi::TypedCell& cell) { return Ask(Request::ExchangeCell, &cell); }

bool CDataset::FillWithXOf(const CDataset& source) {
  const bool filled = Ask(Request::FillWithX, source.handle_);
  RefetchRange();
  return filled;
}

bool CDataset::SortByX(std::int32_t order) {
  const abi::SortOrder record{order};
  return Ask(Request::SortByX, &record);
}

void* CDataset::GetDataPointer(abi::Storage& storage) const {
  return handle_ != nullptr ? Host().Send<void*>(Request::LendStorage, handle_, &storage) : nullptr;
}

bool CDataset::Commit() const { return Ask(Request::PrepareWrite); }

void CDataset::NotifyChanged(std::int32_t flags) const {
  const abi::ChangeNotice notice{flags};
  Ask(Request::DatasetChanged, &notice);
}

CTempDataset::CTempDataset(RowRange rows, bool owned, abi::CellKind kind) {
  if (!CreateTemp(0, kind)) return;
  if (!SetRange(rows)) ReleaseTemp();
  SetDeleteTemp(owned);
}

CStateDataset::CStateDataset(const DatasetLocator& locator, std::int32_t option)
    : CDataset(locator), option_(option & ~kJoinOption) {
  using Step = abi::StateRecord::Step;
  SendState((option & kJoinOption) != 0 ? Step::Join : Step::Open);
}

CStateDataset::~CStateDataset() {
  if (SendState() != 0) SendState(abi::StateRecord::Step::Close);
}

int CStateDataset::SendState(abi::StateRecord::Step step) const {
  const abi::StateRecord record{step, option_};
  return IsBound() ? Host().Send<int>(Request::ExchangeState, GetName(), &record) : 0;
}

}  // namespace kavolt::value
