#include "core/ui/worksheet_model.h"

#include <algorithm>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "core/ui/cell_keys.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

struct RoleMark {
  ColumnRole role;
  const char* mark;
};

constexpr RoleMark kRoleMarks[] = {
    {ColumnRole::X, "X"},
    {ColumnRole::Y, "Y"},
    {ColumnRole::YError, "yEr"},
    {ColumnRole::XError, "xEr"},
};

}  // namespace

QString ColumnHeading(const Worksheet::Column& column) {
  for (const auto& mark : kRoleMarks) {
    if (mark.role == column.role) {
      return QStringLiteral("%1(%2)").arg(ToQString(column.name), QLatin1String(mark.mark));
    }
  }
  return ToQString(column.name);
}

WorksheetModel::WorksheetModel(Worksheet& sheet, QObject* parent)
    : QAbstractTableModel(parent),
      sheet_(sheet),
      rows_(ShownRows()),
      columns_(sheet.ColumnCount()) {}

int WorksheetModel::ShownRows() const {
  return std::max(sheet_.RowCount() + kSpareRows, kMinimumRows);
}

int WorksheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int WorksheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

// A value too wide for its cell shows whole as the cell's tip; a number's is the one that its
// cell rounds to the digits that fit. A screen reader calls a cell by its column, its row and its
// whole value, in one form whether it is empty or not.
QVariant WorksheetModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::AccessibleTextRole) return SpokenName(index);
  if (role == kCellPlaceRole) return Place(index);
  if (role == kNumberRole) return NumberAt(index);
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  const Dataset* dataset = sheet_.DataAt(index.column() + 1);
  if (dataset == nullptr) return {};
  ++cellsRead_;
  return ToQString(dataset->Text(index.row()));
}

QVariant WorksheetModel::NumberAt(const QModelIndex& index) const {
  const Dataset* dataset = sheet_.DataAt(index.column() + 1);
  const int row = index.row();
  if (dataset == nullptr || !dataset->Rows().Contains(row)) return {};
  if (dataset->GetCells().Text(row) != nullptr) return {};
  const double value = dataset->Number(row);
  return IsMissing(value) ? QVariant() : QVariant(value);
}

QString WorksheetModel::Place(const QModelIndex& index) const {
  const Worksheet::Column* column = sheet_.ColumnAt(index.column() + 1);
  const QString heading = column != nullptr ? ColumnHeading(*column) : QString();
  return QStringLiteral("%1 row %2").arg(heading).arg(index.row() + 1);
}

QString WorksheetModel::SpokenName(const QModelIndex& index) const {
  const QString text = data(index, Qt::DisplayRole).toString();
  return QStringLiteral("%1, %2").arg(Place(index),
                                      text.isEmpty() ? QStringLiteral("empty") : text);
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const Worksheet::Column* column = sheet_.ColumnAt(section + 1);
  if (column == nullptr) return {};
  if (sheet_.showLabels && !column->data->label.empty()) {
    return ColumnHeading(*column) + u'\n' + ToQString(column->data->label);
  }
  return ColumnHeading(*column);
}

Qt::ItemFlags WorksheetModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool WorksheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  Dataset* dataset = sheet_.DataAt(index.column() + 1);
  if (dataset == nullptr) return false;
  const std::string typed = ToUtf8(value.toString());
  // A text column keeps whatever is typed as its text.
  if (dataset->Kind() != abi::CellKind::Text) {
    if (const auto reason = RefusalOf(typed, CellTakes::NumbersAndTexts)) {
      if (refused_) refused_(*reason);
      return false;
    }
  }
  if (!dataset->SetText(index.row(), typed)) return false;
  Refresh();
  return true;
}

void WorksheetModel::Refresh() {
  const int rows = ShownRows();
  const int columns = sheet_.ColumnCount();
  if (columns != columns_) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
    return;
  }
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
}

}  // namespace kavolt::core::ui
