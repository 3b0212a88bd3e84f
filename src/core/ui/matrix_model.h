// A matrix's cells as a table, read on demand.
#pragma once

#include <QAbstractTableModel>

#include "core/project/matrix.h"
#include "core/ui/typed_cell.h"

namespace kavolt::core::ui {

class MatrixModel : public QAbstractTableModel {
 public:
  explicit MatrixModel(Matrix& matrix, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Takes a number only; anything else leaves the cell as it was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Takes in a new size and new values.
  void Refresh();
  // Where a typed value that the cell refuses is told.
  void TellRefusals(RefusalSink sink) { refused_ = std::move(sink); }

 private:
  Matrix& matrix_;
  int rows_;
  int columns_;
  RefusalSink refused_;
};

}  // namespace kavolt::core::ui
