#include "framework/nu/nu_data.h"

#include <fmt/core.h>

#include <utility>

namespace kavolt::nu {
namespace {

using abi::DatasetHandle;
using abi::Request;
using coreutil::Arithmetic;

// By access mode.
constexpr Request kReads[] = {Request::ReadNumber, Request::ReadNumberAlt1,
                              Request::ReadNumberAlt2};
constexpr Request kWrites[] = {Request::WriteNumber, Request::WriteNumberAlt1,
                               Request::WriteNumberAlt2};

template <class Operand>
void Compute(NuData& target, const NuData& source, Arithmetic operation, Operand operandAt) {
  const abi::RowRange rows = target.Rows();
  for (int row = rows.first; row < rows.end; ++row) {
    target.SetValue(row, coreutil::Calculate(source.GetValue(row), operation, operandAt(row)));
  }
}

}  // namespace

NuData::NuData(const NuKavoltWks& sheet, int column) {
  abi::Binding binding{.first = column};
  const auto handle =
      Host().Send<DatasetHandle>(Request::FindColumn, sheet.Name().c_str(), &binding);
  Bind(handle, binding, handle != nullptr ? "" : fmt::format("{} column {}", sheet.Name(), column));
}

NuData::NuData(NuData&& other) noexcept : state_(std::exchange(other.state_, {})) {}

NuData NuData::Temporary(abi::RowRange rows) {
  NuData data;
  data.state_.handle = Host().Send<DatasetHandle>(Request::CreateTemporary);
  data.state_.isTemporary = true;
  data.SetRange(rows);
  return data;
}

// The whole name is sent: cut short, it could name another dataset, whose rows would then be used.
bool NuData::AttachByName(std::string_view name) {
  Flush();
  abi::Binding binding;
  const DatasetHandle handle = Host().FindDataset(name, &binding);
  return Bind(handle, binding, std::string(name));
}

bool NuData::AttachColumn(const std::string& sheet, const std::string& column) {
  Flush();
  abi::ColumnBinding query{.column = column.c_str()};
  const auto handle = Host().Send<DatasetHandle>(Request::FindColumnByName, sheet.c_str(), &query);
  return Bind(handle, query.binding, sheet + '_' + column);
}

bool NuData::AttachNew(int rows, std::string_view name) {
  Host().Send(Request::CreateDataset, rows, std::string(name).c_str());
  return AttachByName(name);
}

bool NuData::Bind(DatasetHandle handle, const abi::Binding& binding, std::string name) {
  state_ = {.handle = handle, .wantedName = std::move(name)};
  if (IsBound()) {
    state_.requested = {binding.first, binding.end};
    state_.bounds = binding.data;
  }
  return IsBound();
}

bool NuData::HasFailed() const {
  if (!IsBound()) LogError(NuError::DataUnbound, "there is no dataset '" + state_.wantedName + "'");
  return Nuobj::HasFailed();
}

bool NuData::ClipRange(int count) {
  abi::Binding used;
  Host().Send(Request::GetUsedRows, Handle(), &used);
  state_.bounds = {std::max(Rows().first, used.first), std::min(Rows().end, used.end)};
  return Rows().Count() >= count;
}

bool NuData::SetRange(abi::RowRange rows) {
  const auto flags = abi::RangeFlags(state_.format);
  if (!flags) return false;
  state_.requested = state_.bounds = rows;
  state_.rangeDirty = false;
  state_.highestWritten = -1;
  const abi::RangeSetting setting{rows, *flags};
  return Host().Ask(Request::SetRange, Handle(), &setting);
}

// The range only grows here: rows that came by another route meanwhile are not ours to drop.
bool NuData::Flush() {
  abi::Binding used;
  if (!state_.rangeDirty || !Host().Ask(Request::GetUsedRows, Handle(), &used)) return false;
  return SetRange({std::min(state_.requested.first, used.first),
                   std::max({state_.requested.end, state_.highestWritten + 1, used.end})});
}

std::optional<abi::CellPoint> NuData::GetInfoInRange(int row) const {
  return Rows().Contains(row) ? GetInfo(row) : std::nullopt;
}

bool NuData::SetInfo(const abi::CellPoint& point) {
  return Wrote(point.row, Host().Ask(Request::WritePoint, Handle(), &point));
}

double NuData::GetValueAt(double x) const {
  return Host().ReadValueAtX(Handle(), x).value_or(kMissingValue);
}

double NuData::GetValueFlagged(int row) const {
  const Request request = kReads[static_cast<int>(state_.mode)];
  return Host().ReadNumber(Handle(), row, request).value_or(kMissingValue);
}

bool NuData::SetValueFlagged(int row, double value) {
  const Request request = kWrites[static_cast<int>(state_.mode)];
  return Wrote(row, Host().WriteNumber(Handle(), row, value, request));
}

void NuData::Fill(double value) {
  for (int row = Rows().first; row < Rows().end; ++row) SetValue(row, value);
}

void NuData::AssignFrom(NuData& other) {
  SetRange(other.Rows());
  for (int row = Rows().first; row < Rows().end; ++row) SetValue(row, other.GetValue(row));
  if (other.Handle() != Handle()) other.ReleaseTemp();
}

bool NuData::ReleaseTemp() {
  if (!state_.isTemporary) return false;
  return Host().Ask(Request::DeleteTemporary, std::exchange(state_, {}).handle);
}

NuData NuData::Combine(Arithmetic operation, double operand) const {
  NuData result = Temporary(Rows());
  Compute(result, *this, operation, [=](int) { return operand; });
  return result;
}

NuData NuData::Combine(Arithmetic operation, const NuData& operand) const {
  NuData result = Temporary(operand.Rows());
  Compute(result, *this, operation, [&](int row) { return operand.GetValue(row); });
  return result;
}

void NuData::Apply(Arithmetic operation, double operand) {
  Compute(*this, *this, operation, [=](int) { return operand; });
}

void NuData::Apply(Arithmetic operation, const NuData& operand) {
  Compute(*this, *this, operation, [&](int row) { return operand.GetValue(row); });
}

}  // namespace kavolt::nu
