// A worksheet's cells as a table. Cells are read when the view asks for them, never all at once,
// and an edit goes through the cell path that a script's text assignment takes.
#pragma once

#include <QAbstractTableModel>
#include <cstddef>

#include "core/project/worksheet.h"
#include "core/ui/fitted_number.h"
#include "core/ui/typed_cell.h"

namespace kavolt::core::ui {

class WorksheetModel : public QAbstractTableModel {
 public:
  // Rows shown below the last used one, so that there is always room to type.
  static constexpr int kSpareRows = 1;
  static constexpr int kMinimumRows = 32;

  explicit WorksheetModel(Worksheet& sheet, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Takes in what scripts and components changed: new rows or columns, and every shown cell.
  void Refresh();

  Worksheet& Sheet() const { return sheet_; }
  // Where a typed value that the cell refuses is told.
  void TellRefusals(RefusalSink sink) { refused_ = std::move(sink); }
  // How many cells the view has read; a window must never read them all.
  std::size_t CellsRead() const { return cellsRead_; }

 private:
  int ShownRows() const;
  // Where a cell stands, by its column's heading and its row.
  QString Place(const QModelIndex& index) const;
  QString SpokenName(const QModelIndex& index) const;
  QVariant NumberAt(const QModelIndex& index) const;

  Worksheet& sheet_;
  int rows_;
  int columns_;
  mutable std::size_t cellsRead_ = 0;
  RefusalSink refused_;
};

// "A(X)", "B(Y)", "C(yEr)"
QString ColumnHeading(const Worksheet::Column& column);

}  // namespace kavolt::core::ui
