// A dataset of the project, and the anchor whose address is its handle.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/dataset_records.h"
#include "abi/host.h"
#include "abi/missing.h"
#include "abi/worksheet_records.h"
#include "core/project/cells.h"

namespace kavolt::core {

class Dataset;
class Worksheet;

// What outlives a dataset. Its handle is the address of `name`.
struct DatasetAnchor {
  static constexpr std::size_t kNameCapacity = 112;

  char name[kNameCapacity];
  Dataset* dataset;        // null once the dataset is deleted
  std::uint64_t revision;  // see abi::Storage
};

// What the values that were bound to a dataset have said about it; see abi/binding_records.h.
struct DatasetUsage {
  std::int32_t changes = 0;  // the flags of every change notice
  std::int32_t rangeFlags = 0;
  std::optional<abi::RowRange> shown;  // by default the used rows
  int stateUsers = 0;
};

// A named column of cells, on its own or in a worksheet.
class Dataset {
 public:
  Dataset(DatasetAnchor& anchor, abi::CellKind kind);
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;
  ~Dataset();

  abi::DatasetHandle Handle() const { return anchor_.name; }
  std::string_view Name() const { return anchor_.name; }

  // The used rows. Cells outside them keep their contents but cannot be read.
  abi::RowRange Rows() const { return rows_; }
  bool SetRows(abi::RowRange rows);
  bool Resize(abi::RowRange rows);  // As SetRows, but drops the cells past the end.

  // The missing value where the row is unused or masked, or holds no number.
  double Number(int row) const {
    return rows_.Contains(row) && !IsMasked(row) ? cells_.Number(row) : kMissingValue;
  }

  // Empty where the row is unused or the cell is missing.
  std::string Text(int row) const;

  // Writing extends the used rows. It fails for a row that is masked or cannot exist. A fit writes
  // its live values a row at a time, mostly into rows that are used already.
  bool SetNumber(int row, double value) {
    if (!rows_.Contains(row) || IsMasked(row)) return SetNumberExtending(row, value);
    cells_.SetNumber(row, value);
    return true;
  }
  // The same for the rows from `first` on, one for each value; false if any row was refused.
  bool SetNumbers(int first, std::span<const double> values);

  // Outside text columns, a text that is a number is stored as one. A column of doubles turns mixed
  // rather than lose any other text; narrower numbers refuse it.
  bool SetText(int row, std::string_view text);

  bool SwapRows(int a, int b);
  void CopyFrom(const Dataset& other);

  bool IsMasked(int row) const { return std::size_t(row) < mask_.size() && mask_[row] != 0; }
  bool SetMasked(int row, bool masked);

  abi::CellKind Kind() const { return cells_.GetKind(); }
  void SetKind(abi::CellKind kind);  // Converts the cells.

  abi::ColumnType Type() const;
  void SetType(abi::ColumnType type);  // Never drops a text: such a column stays mixed.

  const Cells& GetCells() const { return cells_; }
  // The cells, a double each, where every row of `rows` is used, unmasked and held as a double,
  // so that `Number` reads each as it stands; null otherwise.
  const std::byte* PlainDoubles(abi::RowRange rows) const;
  void* Lend(abi::Storage& storage);

  // The dataset that supplies the x values; null when they are implicit.
  Dataset* XDataset() const;
  const abi::ImplicitX& GetImplicitX() const { return implicitX_; }
  double X(int row) const;

  // Null restores the default: the worksheet's X column, or else the row number from 1.
  void SetXDataset(const Dataset* x);
  void SetImplicitX(abi::ImplicitX x);

  Worksheet* Sheet() const { return sheet_; }

  // Called by the worksheet, which works out the X column once so that reading a point need not.
  void PlaceInSheet(Worksheet& sheet, const Dataset* xColumn);

  std::string label;
  bool isTemporary = false;
  DatasetUsage usage;

 private:
  enum class XSource { Default, Linked, Implicit };

  bool PrepareRow(int row);
  bool SetNumberExtending(int row, double value);
  void ResizeCells(int count);
  bool HoldsText() const;

  DatasetAnchor& anchor_;
  Cells cells_;
  abi::RowRange rows_;
  std::vector<std::uint8_t> mask_;  // empty, or a byte a cell
  abi::ColumnType numberType_ = abi::ColumnType::Numeric;
  Worksheet* sheet_ = nullptr;
  XSource xSource_ = XSource::Default;
  const DatasetAnchor* sheetX_ = nullptr;
  const DatasetAnchor* linkedX_ = nullptr;
  abi::ImplicitX implicitX_;
};

}  // namespace kavolt::core
