// NuData, a script object's binding to one of the host's datasets.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "abi/dataset_records.h"
#include "abi/missing.h"
#include "coreutil/arithmetic.h"
#include "framework/nu/nu_layer.h"

namespace kavolt::nu {

// A binding to one of the host's datasets. Rows count from 0. When the binding ends, the dataset's
// range is extended over the rows that were written.
class NuData : public Nuobj {
 public:
  enum class AccessMode { Plain, Alternate1, Alternate2 };

  NuData() = default;
  explicit NuData(std::string_view name) { AttachByName(name); }
  NuData(const NuKavoltWks& sheet, int column);  // The column counts from 1.
  NuData(NuData&& other) noexcept;
  ~NuData() override { Flush(); }

  // A new dataset, which stays in the host until ReleaseTemp.
  static NuData Temporary(abi::RowRange rows);

  // Each ends the previous binding, and answers IsBound().
  bool AttachByName(std::string_view name);
  bool AttachColumn(const std::string& sheet, const std::string& column);
  bool AttachNew(int rows, std::string_view name);

  bool IsBound() const { return state_.handle != nullptr; }
  abi::DatasetHandle Handle() const { return state_.handle; }

  // Logs an error if nothing is bound.
  bool HasFailed() const override;

  // The working range.
  abi::RowRange Rows() const { return state_.bounds; }
  bool IsEmptyRange() const { return Rows().Count() <= 0; }
  void SetBounds(abi::RowRange rows) { state_.bounds = rows; }

  // Narrows the working range to the rows that the host uses; true if at least `count` remain.
  bool ClipRange(int count);

  // These set the host's range too.
  bool SetRange(abi::RowRange rows);
  bool ClearRange() { return SetRange({}); }
  bool Flush();
  void SetFormat(std::int32_t format) { state_.format = format; }

  // The missing value where there is no number.
  double GetValue(int row) const {
    return Host().ReadNumber(Handle(), row).value_or(kMissingValue);
  }
  bool SetValue(int row, double value) {
    return Wrote(row, Host().WriteNumber(Handle(), row, value));
  }
  // Rows first, first + 1, ... in one request; false when the host refused one of them.
  bool SetValues(int first, std::span<const double> values) {
    if (values.empty()) return true;
    const int last = first + static_cast<int>(values.size()) - 1;
    return Wrote(first, Host().WriteNumbers(Handle(), first, values)) && Wrote(last, true);
  }

  std::optional<std::string> GetText(int row) const { return Host().ReadText(Handle(), row); }
  bool SetText(int row, const char* text) {
    return Wrote(row, Host().WriteText(Handle(), row, text));
  }

  // A row's point; none if its x or y is missing.
  std::optional<abi::CellPoint> GetInfo(int row) const { return Host().ReadPoint(Handle(), row); }
  std::optional<abi::CellPoint> GetInfoInRange(int row) const;
  bool SetInfo(const abi::CellPoint& point);
  double GetValueAt(double x) const;
  bool SendPair(abi::RowPair rows) { return Host().Ask(abi::Request::SwapRows, Handle(), &rows); }

  // As GetValue and SetValue, in the access mode.
  void SetAccessFlags(AccessMode mode) { state_.mode = mode; }
  double GetValueFlagged(int row) const;
  bool SetValueFlagged(int row, double value);

  void Fill(double value);
  void AssignFrom(NuData& other);  // Releases `other` if it is temporary.
  bool ReleaseTemp();

  // Row by row, into a temporary dataset over the range of the last dataset named, or in place.
  NuData Combine(coreutil::Arithmetic operation, double operand) const;
  NuData Combine(coreutil::Arithmetic operation, const NuData& operand) const;
  void Apply(coreutil::Arithmetic operation, double operand);
  void Apply(coreutil::Arithmetic operation, const NuData& operand);

 private:
  struct State {
    abi::DatasetHandle handle = nullptr;
    abi::RowRange requested;
    abi::RowRange bounds;
    int highestWritten = -1;
    bool rangeDirty = false;
    bool isTemporary = false;
    AccessMode mode = AccessMode::Plain;
    std::int32_t format = abi::kDefaultRangeFormat;
    std::string wantedName;  // for the error message
  };

  bool Bind(abi::DatasetHandle handle, const abi::Binding& binding, std::string name);

  bool Wrote(int row, bool accepted) {
    if (!accepted) return false;
    state_.highestWritten = std::max(state_.highestWritten, row);
    state_.requested.first = std::min(state_.requested.first, row);
    state_.rangeDirty = true;
    return true;
  }

  State state_;
};

// What a binding is for; the error log shows these names.
class NuSourceData : public NuData {
  using NuData::NuData;
};

class NuErrData : public NuSourceData {
  using NuSourceData::NuSourceData;
};

class NuResultData : public NuData {
  using NuData::NuData;
};

class NuTextData : public NuData {
  using NuData::NuData;
};

}  // namespace kavolt::nu
