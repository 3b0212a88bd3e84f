#include "value/binding/dataset_arithmetic.h"

namespace kavolt::value {
namespace {

using coreutil::Calculate;

template <class ValueAt>
bool WriteRows(CDataset& target, ValueAt valueAt) {
  bool written = target.IsBound();
  for (int row = target.Rows().first; row < target.Rows().end; ++row) {
    if (!target.SetValue(row, valueAt(row))) written = false;
  }
  return written;
}

template <class ValueAt>
std::unique_ptr<CDataset> MakeTemporary(abi::RowRange rows, ValueAt valueAt) {
  auto result = std::make_unique<CTempDataset>(rows, true);
  return WriteRows(*result, valueAt) ? std::move(result) : nullptr;
}

}  // namespace

bool CombineInPlace(CDataset& target, Arithmetic operation, const CDataset& operand) {
  return WriteRows(target, [&](int row) {
    return Calculate(target.GetValue(row), operation, operand.GetValue(row));
  });
}

bool CombineInPlace(CDataset& target, Arithmetic operation, double operand) {
  return WriteRows(target,
                   [&](int row) { return Calculate(target.GetValue(row), operation, operand); });
}

bool Fill(CDataset& target, double value) {
  return WriteRows(target, [&](int) { return value; });
}

bool AssignFrom(CDataset& target, CDataset& source) {
  if (!source.IsBound() || !target.SetRange(source.Rows())) return false;
  const bool written = WriteRows(target, [&](int row) { return source.GetValue(row); });
  if (written && source.GetName() != target.GetName()) source.ReleaseTemp();
  return written;
}

std::unique_ptr<CDataset> Combine(const CDataset& a, Arithmetic operation, const CDataset& b) {
  return MakeTemporary(
      b.Rows(), [&](int row) { return Calculate(a.GetValue(row), operation, b.GetValue(row)); });
}

std::unique_ptr<CDataset> Combine(const CDataset& a, Arithmetic operation, double b) {
  return MakeTemporary(a.Rows(), [&](int row) { return Calculate(a.GetValue(row), operation, b); });
}

}  // namespace kavolt::value
