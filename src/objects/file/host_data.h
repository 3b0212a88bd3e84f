// The core's worksheets, datasets and text variables, as the methods use them. Nothing is dropped
// in silence: whatever the core lacks or refuses is a Failure. Columns count from 1, rows from 0.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/nu/nu_data.h"
#include "objects/file/errors.h"

namespace kavolt::file {

nu::NuData BindDataset(std::string_view name);

[[noreturn]] void FailToStore(const nu::NuData& dataset, int row);

inline void Store(nu::NuData& dataset, int row, double value) {
  if (!dataset.SetValue(row, value)) FailToStore(dataset, row);
}

// Each column is bound on first use, and stays so as long as this object lives.
class Worksheet {
 public:
  explicit Worksheet(std::string_view name, Code ifUnknown = kCoreRefused);

  nu::NuKavoltWks& Layer() { return sheet_; }
  const std::string& Name() const { return sheet_.Name(); }
  int ColumnCount() const { return sheet_.ColumnCount(); }

  // The columns that this adds take both numbers and texts.
  void EnsureColumns(int count);

  // The first row after the longest column.
  int RowCount();

  nu::NuData& Column(int column) { return Bound(column).data; }

  // The column, once it is known to take numbers: the first use asks the core.
  nu::NuData& NumberColumn(int column) {
    BoundColumn& bound = Bound(column);
    if (!bound.takesNumbers) CheckWritable(bound);
    return bound.data;
  }

  void WriteNumber(int column, int row, double value) { Store(NumberColumn(column), row, value); }

  // As WriteNumber for the rows from `first` on, in one request.
  void WriteNumbers(int column, int first, std::span<const double> values);

  void WriteText(int column, int row, const std::string& text);
  void SetTitle(int column, const std::string& title);

  // Where the row goes is the core's to say.
  void AppendRow(std::span<const double> values);

 private:
  struct BoundColumn {
    nu::NuData data;
    bool takesNumbers = false;
  };

  BoundColumn& Bound(int column) {
    const std::size_t index = static_cast<std::size_t>(column) - 1;
    return index < columns_.size() && columns_[index] ? *columns_[index] : Bind(column);
  }

  BoundColumn& Bind(int column);
  void CheckWritable(BoundColumn& column);
  [[noreturn]] void FailUnusable(const std::string& words) const;

  nu::NuKavoltWks sheet_;
  std::vector<std::unique_ptr<BoundColumn>> columns_;
};

// The text variable that the first character of a text names, in either case.
class TextVariable {
 public:
  explicit TextVariable(std::string_view name, Code ifNoLetter = kNotALetter);

  std::string Get() const;
  void Set(std::string_view text) const;

 private:
  Failure Refusal() const;

  char letter_;
};

// Where the imports and WKSBLOCK leave a text for the script.
inline constexpr char kScratchVariable[] = "Z";

}  // namespace kavolt::file
