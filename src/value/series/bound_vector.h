// The bound series, over datasets of the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value/binding/dataset_slot.h"
#include "value/series/series.h"

namespace kavolt::value {

// A series whose blocks are datasets of the core. It works in the core's own memory and keeps no
// copy. A series of doubles also binds to a column with texts, which read as missing.
class CBoundVector : public CSeries {
 public:
  explicit CBoundVector(SeriesShape shape)
      : CBoundVector(shape.element | type::kBoundSeries, shape) {}

  // Takes the arguments of the Attach method. A series of doubles also takes over the binding of
  // another one.
  virtual Error InitFromFrame(CCallFrame& frame);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  // The block must exist. Slots renew their loans even when they are only read.
  CDatasetSlot& Slot(std::int32_t block) const { return slots_[block]; }
  // Null unless the block exists and is bound.
  CDataset* DatasetOf(std::int32_t block) const {
    return HasBlock(block) ? Slot(block).Dataset() : nullptr;
  }
  abi::CellKind CellKind() const;

  bool AttachByHostName(std::string_view name, std::int32_t block) override;
  // A negative column means that `name` is the dataset's and not its worksheet's.
  bool AttachByNameOrColumn(std::string_view name, std::int32_t column,
                            std::int32_t block) override;
  bool DetachBlock(std::int32_t block) override;
  // Binds the block to a new temporary dataset, and answers what the script method returns.
  virtual std::int32_t AttachTemporary(std::int32_t block, std::int32_t rows, bool keep);
  // Makes sure that the block is bound; a series of doubles takes a temporary dataset if need be.
  virtual Error EnsureBlock(std::int32_t block, std::int32_t rows);
  Error PrepareFirstBlock() override { return EnsureBlock(0, 1); }

  std::int32_t GetCount() const override { return static_cast<std::int32_t>(slots_.size()); }
  bool IsBlockUsable(std::int32_t block) const override { return DatasetOf(block) != nullptr; }
  bool IsElementValid(const Subscript& at) const override {
    return IsBlockUsable(GetSingleIndex(at));
  }
  RowRange GetBlockRows(std::int32_t block) const override {
    return HasBlock(block) ? Slot(block).Rows() : RowRange{};
  }
  Error SetBlockCount(std::int32_t count) override;
  Error ResizeAndFill(std::int32_t block, RowRange rows) override;
  Error ClearData() override;

  std::byte* PlainCells(std::int32_t block) const override;
  bool IsRowMasked(std::int32_t block, std::int32_t row) const override;
  bool HasCellHeaders(std::int32_t block) const override {
    return HasBlock(block) && Slot(block).HasCellHeaders();
  }
  void Permute(std::int32_t block, std::int32_t first,
               std::span<const std::uint32_t> from) override;
  void NotifyChanged(std::int32_t block) override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;

  // The texts of the cells. Both are Failed if any row is.
  Error GetTexts(TextList& texts, std::int32_t block, RowRange rows) const;
  Error SetTexts(const TextList& texts, std::int32_t block, std::int32_t first);
  Error GetBlockTexts(TextList& texts) override { return GetTexts(texts, 0, GetBlockRows(0)); }
  Error SetBlockTexts(const TextList& texts) override { return SetTexts(texts, 0, 0); }

  bool FormatText(std::string& text) const override;
  Error GetName(CCallFrame& frame) override;
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;
  Error ResolveNamePath(NamePath& path, PathStep step, bool create) override;

  // The script method: a dataset's name, a worksheet's name and a column, a worksheet and a column,
  // a name handle, or a range.
  Error AttachFromArguments(CCallFrame& frame);

 protected:
  CBoundVector(TypeCode typeWord, SeriesShape shape);

  ElementRun LendCells(std::int32_t block) override;
  void ReadRows(std::int32_t block, std::int32_t first, const ElementRun& out) const override;
  void WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                 Texts texts) override;

 private:
  mutable std::vector<CDatasetSlot> slots_;
};

// The slot of the block that a reference to a bound series selects; null for any other value.
CDatasetSlot* FindSlot(const ObjectRef& ref);

// The name of the dataset in the column that argument i gives, of the worksheet in argument 0.
std::string ColumnNameArgument(const CCallFrame& frame, int i);

// The name that the object in argument 0 carries.
std::string CarriedNameArgument(const CCallFrame& frame);

}  // namespace kavolt::value
