#include "core/ui/matrix_model.h"

#include "abi/missing.h"
#include "core/ui/fitted_number.h"
#include "coreutil/number_text.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

MatrixModel::MatrixModel(Matrix& matrix, QObject* parent)
    : QAbstractTableModel(parent),
      matrix_(matrix),
      rows_(matrix.Rows()),
      columns_(matrix.Columns()) {}

int MatrixModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int MatrixModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

// A number too wide for its cell shows rounded, and whole in its tip.
QVariant MatrixModel::data(const QModelIndex& index, int role) const {
  const bool shown = role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole;
  if (!shown && role != kNumberRole) return {};
  const double value = matrix_.Number(index.row(), index.column());
  if (IsMissing(value)) return {};
  if (role == kNumberRole) return value;
  return ToQString(coreutil::FormatNumber(value));
}

QVariant MatrixModel::headerData(int section, Qt::Orientation, int role) const {
  return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags MatrixModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool MatrixModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const std::string typed = ToUtf8(value.toString());
  if (const auto reason = RefusalOf(typed, CellTakes::Numbers)) {
    if (refused_) refused_(*reason);
    return false;
  }
  const auto number = coreutil::ParseNumber(typed);
  if (!number || !matrix_.SetNumber(index.row(), index.column(), *number)) return false;
  emit dataChanged(index, index);
  return true;
}

void MatrixModel::Refresh() {
  if (matrix_.Rows() != rows_ || matrix_.Columns() != columns_) {
    beginResetModel();
    rows_ = matrix_.Rows();
    columns_ = matrix_.Columns();
    endResetModel();
    return;
  }
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

}  // namespace kavolt::core::ui
