// A value's hold on one of the core's datasets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "abi/binding_records.h"
#include "abi/dataset_records.h"
#include "abi/host.h"
#include "abi/requests.h"

namespace kavolt::value {

struct DatasetLocator {
  enum class Kind {
    Existing,     // `name` is a dataset's whole name, as the core gave it
    Name,         // `name` names a dataset; empty for the current one
    NamedColumn,  // `name` names a worksheet and `columnName` its column
    Column,       // `name` names a worksheet and `column` counts from 0
  };

  // A negative column means that `name` is the dataset's own.
  static DatasetLocator ByNameOrColumn(std::string_view name, int column) {
    return {column < 0 ? Kind::Name : Kind::Column, std::string(name), column};
  }

  Kind kind = Kind::Name;
  std::string name;
  int column = 0;
  std::string columnName;
  bool useRequestedRange = false;
};

enum class TrimSide { Leading, Trailing };

// Remembers the rows it works on and the highest row written, so that the dataset can be extended
// and the core told when the binding ends. While it is unbound every operation fails.
class CDataset {
 public:
  enum class Access { Plain, Alternate1, Alternate2 };

  CDataset() = default;
  explicit CDataset(const DatasetLocator& locator);
  // A second binding of the same dataset. A temporary one stays `other`'s to delete.
  CDataset(const CDataset& other);
  CDataset& operator=(const CDataset&) = delete;
  virtual ~CDataset();

  // These end the present binding, and answer whether there is a new one.
  bool AttachByName(std::string_view name);
  bool AttachColumn(const char* worksheet, int column);
  bool AttachByPair(const char* worksheet, const char* column);
  bool AttachExisting(abi::DatasetHandle handle);
  bool CreateTemp(int rows = 0, abi::CellKind kind = abi::CellKind::Double);
  bool CopyTempOf(const CDataset& other);

  virtual bool IsBound() const { return handle_ != nullptr; }
  abi::DatasetHandle GetName() const { return handle_; }
  std::optional<std::string> GetLabel() const;

  // A temporary dataset is deleted when its binding ends, unless it is to be kept.
  bool SetDeleteTemp(bool deleteIt);
  void TakeTempFrom(CDataset& other);
  // Deletes a temporary dataset at once, which ends the binding.
  bool ReleaseTemp();

  abi::RowRange Rows() const { return rows_; }
  int GetLowerBound() const { return rows_.first; }
  int GetUpperBound() const { return rows_.end; }  // one past the last row
  int GetHighestWritten() const { return highestWritten_; }
  bool IsEmptyRange() const { return rows_.Count() <= 0; }
  abi::RowRange GetRequestedRange() const { return {binding_.first, binding_.end}; }
  bool HasRequestedData() const;

  void SetBounds(abi::RowRange rows) { rows_ = rows; }
  bool SetRange(abi::RowRange rows);
  bool ClearRange() { return SetRange({}); }
  bool Resize(int count);
  // Narrows the working rows to the used ones; true if `needed` rows remain.
  bool ClipRange(int needed);
  void RefetchRange();
  // Extends the dataset over the rows written past its end; true if there were any.
  bool Flush(std::optional<std::int32_t> format = {});
  void SetDisplayRange(abi::RowRange rows);
  // The rows trimmed; -1 when unbound. `options` are those of abi::TrimOptions.
  virtual int Trim(TrimSide side, std::int32_t options);

  // See abi::RangeFlags. Answers the format it replaces.
  std::int32_t SetFormat(std::int32_t format);
  void SetAccess(Access access) { access_ = access; }

  // The readers of numbers give the missing value where the core has none.
  double GetValue(int row) const;
  double GetValueAt(double x) const;
  std::optional<std::string> GetText(int row) const;
  virtual double GetX(int row) const;
  // Nothing unless both x and y are there.
  std::optional<abi::CellPoint> GetPoint(int row) const;
  bool SetValue(int row, double value);
  // Writes in the present access mode, and does not count as a modification.
  bool SetValueFlagged(int row, double value);
  bool SetText(int row, const char* text);
  bool SwapRows(int a, int b);
  bool ExchangeCell(abi::TypedCell& cell);
  bool FillWithXOf(const CDataset& source);
  bool SortByX(std::int32_t order);

  // The address of the core's own cells, or null.
  void* GetDataPointer(abi::Storage& storage) const;
  // False when the core does not let numbers be assigned to the dataset.
  bool Commit() const;

  void MarkModified() { modified_ = true; }
  void SetRedraw(bool redraw) { redraw_ = redraw; }
  void NotifyChanged(std::int32_t flags) const;

  // The slot that holds this dataset has borrowed the cells anew.
  virtual void OnStorageChanged() {}

 private:
  enum class Lifetime { Lasting, Temporary, KeptTemporary };

  template <class Data = std::nullptr_t>
  bool Ask(abi::Request request, Data data = {}) const;
  bool Bind(abi::DatasetHandle handle);
  void Unbind();
  void TakeBounds();
  void RestoreDisplayRange();
  bool NoteWritten(bool accepted, int row);

  abi::DatasetHandle handle_ = nullptr;
  Lifetime lifetime_ = Lifetime::Lasting;
  abi::Binding binding_;
  abi::RowRange rows_;
  abi::DisplayRange display_;
  int highestWritten_ = -1;
  std::int32_t format_ = abi::kDefaultRangeFormat;
  Access access_ = Access::Plain;
  bool useRequestedRange_ = false;
  bool modified_ = false;
  bool redraw_ = false;
};

class CNamedDataset : public CDataset {
 public:
  using CDataset::CDataset;
  explicit CNamedDataset(std::string_view name) { AttachByName(name); }
};

class CTempDataset : public CDataset {
 public:
  CTempDataset(abi::RowRange rows, bool owned, abi::CellKind kind = abi::CellKind::Double);
};

// A dataset whose numbers stand for groups for as long as the binding lasts.
class CStateDataset : public CDataset {
 public:
  // With this bit the option joins a state that is open already and does not open one.
  static constexpr std::int32_t kJoinOption = 0x10000;

  CStateDataset(const DatasetLocator& locator, std::int32_t option);
  ~CStateDataset() override;

  // The core's answer, which is 0 unless the state is open.
  int SendState(abi::StateRecord::Step step = abi::StateRecord::Step::Query) const;

 private:
  std::int32_t option_;
};

}  // namespace kavolt::value
