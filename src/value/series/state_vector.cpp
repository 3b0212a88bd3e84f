#include "value/series/state_vector.h"

#include <algorithm>

#include "value/element/convert.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

Error GetState(CStateVector& self, CCallFrame& frame) {
  Require(frame.GetReturnObject(type::kStateHandle) != nullptr, Error::NoName);
  CDatasetSlot& slot = self.Slot(VectorBlock(self, frame).Index());
  Require(slot.IsUsable(), Error::NotAllocated);
  return frame.SetReturnInt(slot.SendState());
}

Error SetState(CStateVector& /*self*/, CCallFrame& /*frame*/) { return Error::ReadOnly; }

// (values, matrix, counts) gives each group a column of the matrix. Values without a group are left
// out.
Error Unstack(CStateVector& self, CCallFrame& frame) {
  frame.ExpectArgs(3);
  const VectorBlock values = VectorBlock::Arg(frame, 0);
  const ObjectRef matrix = frame.GetArgObject(1, type::kAnyMatrix, Error::NoBlock);
  const VectorBlock counts = VectorBlock::Arg(frame, 2);
  Require(self.IsElementValid(frame.GetSubscript()), Error::NotAllocated);
  const VectorBlock block(self, frame);
  if (block.Rows() != values.Rows()) return frame.SetReturnInt(1);

  const std::vector<std::int32_t> groups = block.Read<std::int32_t>();
  const std::vector<double> numbers = values.Read<double>();
  const std::int32_t columns = groups.empty() ? 0 : std::max(std::ranges::max(groups), 0);
  Require(IsValidSize(columns), Error::Failed);
  std::vector<std::int32_t> sizes(columns);
  for (std::int32_t group : groups) {
    if (group > 0) ++sizes[group - 1];
  }
  const std::int32_t rows = sizes.empty() ? 0 : std::ranges::max(sizes);
  Check(matrix.object->ResizeLayer(rows, columns, matrix.subscript));

  std::vector<std::int32_t> filled(columns);
  const auto append = [&](std::int32_t column, double number) {
    const std::optional<Subscript> cell =
        AppendSubscript(matrix.subscript, {filled[column]++, column});
    Check(cell ? matrix.object->SetElement(number, *cell) : Error::Failed);
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i] > 0) append(groups[i] - 1, numbers[i]);
  }
  for (std::int32_t column = 0; column < columns; ++column) {
    while (filled[column] < rows) append(column, kMissingValue);
  }
  matrix.object->NotifyChanged(matrix.subscript[0]);
  counts.Assign(sizes);
  return frame.SetReturnInt(0);
}

constexpr MethodEntry kEntries[] = {
    Method<&CStateVector::InitFromFrame>("Attach"),
    Property<GetState, SetState>("State"),
    Method<Unstack>("Unstack"),
};

}  // namespace

constinit const MemberTable CStateVector::kMembers{kEntries, &CBoundVector::kMembers};

Error CStateVector::InitFromFrame(CCallFrame& frame) {
  const std::int32_t block = VectorBlock(*this, frame).Index();
  const std::string name = frame.GetArgText(0);
  const bool byColumn = frame.GetArgCount() > 2;
  const std::int32_t column = byColumn ? frame.GetArgInt(1) : -1;
  const std::int32_t option = frame.GetArgInt(byColumn ? 2 : 1);
  DetachBlock(block);
  auto dataset =
      std::make_unique<CStateDataset>(DatasetLocator::ByNameOrColumn(name, column), option);
  return OfferReturnInt(frame, Slot(block).AttachAny(std::move(dataset)));
}

void CStateVector::ReadRows(std::int32_t block, std::int32_t first, const ElementRun& out) const {
  const CDataset& dataset = *DatasetOf(block);
  for (std::int32_t& group : out.As<std::int32_t>())
    group = SaturatingCast<std::int32_t>(dataset.GetValue(first++));
}

void CStateVector::WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                             Texts /*texts*/) {
  for (std::int32_t row = first; std::int32_t group : run.As<std::int32_t>()) {
    Require(IsRowMasked(block, row) || DatasetOf(block)->SetValue(row, group), Error::WriteRefused);
    ++row;
  }
}

}  // namespace kavolt::value
