#include "core/project/dataset.h"

#include <algorithm>

#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

using abi::CellKind;
using abi::ColumnType;

bool IsValid(abi::RowRange rows) {
  return rows.first >= 0 && rows.first <= rows.end && rows.end <= Cells::kMaxCount;
}

std::optional<double> ParseCell(std::string_view text) {
  text = platform::Trim(text);
  if (text.empty() || text == coreutil::kMissingText) return kMissingValue;
  return coreutil::ParseNumber(text);
}

}  // namespace

Dataset::Dataset(DatasetAnchor& anchor, CellKind kind) : anchor_(anchor), cells_(kind) {
  anchor_.dataset = this;
}

Dataset::~Dataset() {
  anchor_.dataset = nullptr;
  ++anchor_.revision;
}

bool Dataset::SetRows(abi::RowRange rows) {
  if (!IsValid(rows)) return false;
  if (rows.end > cells_.Count()) ResizeCells(rows.end);
  if (rows != rows_) ++anchor_.revision;
  rows_ = rows;
  return true;
}

bool Dataset::Resize(abi::RowRange rows) {
  if (!IsValid(rows)) return false;
  ResizeCells(rows.end);
  return SetRows(rows);
}

std::string Dataset::Text(int row) const {
  if (!rows_.Contains(row)) return {};
  if (const std::string* text = cells_.Text(row)) return *text;
  const double value = cells_.Number(row);
  return IsMissing(value) ? "" : coreutil::FormatNumber(value);
}

bool Dataset::SetNumberExtending(int row, double value) {
  if (!PrepareRow(row)) return false;
  cells_.SetNumber(row, value);
  return true;
}

// The used rows are extended once for the whole run. A mask, or a row that cannot exist, is left to
// the rows one at a time.
bool Dataset::SetNumbers(int first, std::span<const double> values) {
  const auto count = static_cast<std::int64_t>(values.size());
  if (count == 0) return true;
  if (mask_.empty() && first >= 0 && first + count <= Cells::kMaxCount) {
    PrepareRow(first);
    PrepareRow(static_cast<int>(first + count - 1));
    cells_.SetNumbers(first, values);
    return true;
  }
  bool all = true;
  for (const double value : values) all = SetNumber(first++, value) && all;
  return all;
}

bool Dataset::SetText(int row, std::string_view text) {
  if (Kind() != CellKind::Text || text.empty()) {
    if (const auto number = ParseCell(text)) return SetNumber(row, *number);
  }
  if ((!cells_.TakesText() && Kind() != CellKind::Double) || !PrepareRow(row)) return false;
  if (!cells_.TakesText()) SetKind(CellKind::Mixed);
  cells_.SetText(row, text);
  return true;
}

bool Dataset::SwapRows(int a, int b) {
  if (!rows_.Contains(a) || !rows_.Contains(b)) return false;
  cells_.Swap(a, b);
  if (!mask_.empty()) std::swap(mask_[a], mask_[b]);
  return true;
}

void Dataset::CopyFrom(const Dataset& other) {
  if (&other == this) return;
  Resize({});
  SetKind(other.Kind());
  Resize(other.rows_);
  std::copy_n(other.cells_.Data(), std::size_t(rows_.end) * cells_.CellSize(), cells_.Data());
  for (int row = 0; cells_.TakesText() && row < rows_.end; ++row) {
    if (const std::string* text = other.cells_.Text(row)) cells_.SetText(row, *text);
  }
  mask_ = other.mask_;
  if (!mask_.empty()) mask_.resize(rows_.end);
  numberType_ = other.numberType_;
}

bool Dataset::SetMasked(int row, bool masked) {
  if (!rows_.Contains(row)) return false;
  mask_.resize(cells_.Count());
  mask_[row] = masked;
  ++anchor_.revision;
  return true;
}

void Dataset::SetKind(CellKind kind) {
  cells_.ConvertTo(kind);
  ++anchor_.revision;
}

ColumnType Dataset::Type() const {
  if (Kind() == CellKind::Text) return ColumnType::Text;
  return Kind() == CellKind::Mixed ? ColumnType::Mixed : numberType_;
}

void Dataset::SetType(ColumnType type) {
  if (type == ColumnType::Text) return SetKind(CellKind::Text);
  if (type == ColumnType::Mixed) return SetKind(CellKind::Mixed);
  const bool isCalendar = type == ColumnType::Time || type == ColumnType::Date;
  numberType_ = isCalendar ? type : ColumnType::Numeric;
  if (!cells_.TakesText() && !isCalendar) return;
  if (Kind() == CellKind::Text) SetKind(CellKind::Mixed);  // Turns texts into numbers.
  if (!HoldsText()) SetKind(CellKind::Double);
}

void* Dataset::Lend(abi::Storage& storage) {
  storage = {.count = cells_.Count(),
             .cellSize = static_cast<std::int16_t>(cells_.CellSize()),
             .kind = Kind(),
             .mask = mask_.empty() ? nullptr : mask_.data(),
             .currentRevision = &anchor_.revision,
             .revision = anchor_.revision};
  return cells_.Lend();
}

const std::byte* Dataset::PlainDoubles(abi::RowRange rows) const {
  const bool plain =
      cells_.GetKind() == abi::CellKind::Double && mask_.empty() &&
      (rows.first >= rows.end || (rows.first >= rows_.first && rows.end <= rows_.end));
  return plain ? cells_.Data() : nullptr;
}

Dataset* Dataset::XDataset() const {
  if (xSource_ == XSource::Implicit) return nullptr;
  if (xSource_ == XSource::Linked && linkedX_->dataset != nullptr) return linkedX_->dataset;
  return sheetX_ != nullptr ? sheetX_->dataset : nullptr;
}

double Dataset::X(int row) const {
  const Dataset* x = XDataset();
  return x != nullptr ? x->Number(row) : implicitX_.start + row * implicitX_.step;
}

void Dataset::SetXDataset(const Dataset* x) {
  xSource_ = x != nullptr ? XSource::Linked : XSource::Default;
  linkedX_ = x != nullptr ? &x->anchor_ : nullptr;
  implicitX_ = {};
}

void Dataset::SetImplicitX(abi::ImplicitX x) {
  xSource_ = XSource::Implicit;
  implicitX_ = x;
}

void Dataset::PlaceInSheet(Worksheet& sheet, const Dataset* xColumn) {
  sheet_ = &sheet;
  sheetX_ = xColumn != nullptr ? &xColumn->anchor_ : nullptr;
}

// Makes the row a used one. Rows that thereby come into use as well start blank.
bool Dataset::PrepareRow(int row) {
  if (IsMasked(row)) return false;
  if (rows_.Contains(row)) return true;
  if (row < 0 || row >= Cells::kMaxCount) return false;
  if (row < rows_.first) {
    cells_.Blank({row, rows_.first});
    return SetRows({row, rows_.end});
  }
  cells_.Blank({rows_.end, std::min(row, cells_.Count())});
  return SetRows({rows_.first, row + 1});
}

void Dataset::ResizeCells(int count) {
  cells_.Resize(count);
  if (!mask_.empty()) mask_.resize(count);
  ++anchor_.revision;
}

bool Dataset::HoldsText() const {
  for (int row = rows_.first; row < rows_.end; ++row) {
    if (cells_.Text(row) != nullptr) return true;
  }
  return false;
}

}  // namespace kavolt::core
