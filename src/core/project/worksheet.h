// A worksheet window and its columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/project/dataset_table.h"
#include "core/project/window.h"

namespace kavolt::core {

using abi::ColumnRole;

// The name the core gives a column that a component asks to bear `name`: one that its statements
// read. Letters, digits and _ stay; a letter of Latin-1 loses its mark (Größe becomes Grosse); any
// other character becomes _. The core's own names, such as a fit's B.FIT, are left as they are.
std::string ReadableColumnName(std::string_view name);

// Columns count from 1. Column B of the worksheet Data1 is the dataset Data1_B.
class Worksheet : public Window {
 public:
  struct Column {
    std::string name;
    Dataset* data;
    ColumnRole role;
    const Dataset* lastX = nullptr;  // of the nearest X column up to this one, or null
    // How the column shows: the variant of its format, its width in characters, and the end row
    // that a script set (0 or more), which rows written later do not move. Its label is that of
    // its dataset, which the components set and read through the core's requests.
    int subFormat = 0;
    int width = 0;
    int endRow = kNoEndRow;
  };
  static constexpr int kNoEndRow = -1;

  Worksheet(std::string name, DatasetTable& datasets);
  ~Worksheet() override;

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const std::vector<Column>& Columns() const { return columns_; }

  // Null, or 0, if there is no such column.
  const Column* ColumnAt(int number) const;
  Column* ColumnAt(int number);
  Dataset* DataAt(int number) const;
  int NumberOf(std::string_view columnName) const;
  int NumberOf(const Dataset& dataset) const;

  // Inserts before column `number`, or appends if there is no such column. An empty name takes the
  // first free letters. A worksheet's first column is its X. Null if the name cannot be used.
  Dataset* AddColumn(std::string_view name = {}, int number = 0);
  // Appends columns with the first free letters until there are `count`; false, with none added,
  // where they cannot all be made.
  bool GrowTo(int count);
  bool RemoveColumn(int number);
  // The name of the dataset that a column of this name holds.
  std::string DatasetName(std::string_view columnName) const;
  bool RenameColumn(int number, std::string_view name);
  bool SetRole(int number, ColumnRole role);

  // One past the last row that any column uses.
  int RowCount() const;

  // The column of errors that belongs to a dataset: one on its right, before the next X or Y.
  const Dataset* ErrorsOf(const Dataset& dataset, ColumnRole role) const;

  // Counted from 1, both ends included; 0 where nothing is selected.
  struct Selection {
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lastRow = 0;

    bool HasColumn(int number) const {
      return firstColumn > 0 && number >= firstColumn && number <= lastColumn;
    }
  };
  Selection selection;
  // Whether the heading of each column shows its label.
  bool showLabels = false;

 private:
  std::string FreeColumnName();
  void AssignXColumns(std::size_t from = 0);

  DatasetTable& datasets_;
  std::vector<Column> columns_;
  int takenLetters_ = 0;  // This many of A, B, ... are known to be in use.
};

}  // namespace kavolt::core
