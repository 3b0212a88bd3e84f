// CVectorBase, which every series derives from: blocks of elements over ranges of rows, and how a
// subscript selects a block or a row, so that the local and the bound series share one addressing.
#pragma once

#include <cstdint>

#include "abi/dataset_records.h"
#include "value/series/data_object.h"

namespace kavolt::value {

using abi::RowRange;

inline constexpr std::int32_t kMaxBlocks = 1 << 20;

// The root of the series. A series has one or more blocks of elements, each over a range of rows.
// In data mode the first index of a subscript selects the block; otherwise there is only block 0.
// The root itself has no blocks.
class CVectorBase : public CDataObject {
 public:
  // A block, or one row of it.
  struct Position {
    std::int32_t block = 0;
    std::int32_t row = kWholeRange;

    bool IsWholeBlock() const { return row == kWholeRange; }
  };

  using CDataObject::CDataObject;

  // Has every name that some series answers to, so that the others can say it is not available.
  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  virtual bool GetDataMode() const { return false; }
  bool HasBlock(std::int32_t block) const { return block >= 0 && block < GetCount(); }
  // False also for a block that is not bound to the data it stands for.
  virtual bool IsBlockUsable(std::int32_t block) const { return HasBlock(block); }
  // No rows unless the block is usable.
  virtual RowRange GetBlockRows(std::int32_t /*block*/) const { return {}; }
  std::int32_t GetBlockLBound(std::int32_t block) const;
  std::int32_t GetBlockUBound(std::int32_t block) const { return GetBlockRows(block).end - 1; }

  virtual Error SetBlockCount(std::int32_t /*count*/) { return Error::NotSupported; }
  // A series whose rows always start at 0 blanks those before `rows.first`.
  virtual Error ResizeAndFill(std::int32_t /*block*/, RowRange /*rows*/) {
    return Error::NotSupported;
  }
  virtual Error SetBlockSize(std::int32_t block, std::int32_t size) {
    return ResizeAndFill(block, {0, size});
  }

  // Applies the operator to a whole block, which an assignment also sizes.
  virtual Error OperateFrom(std::int32_t /*block*/, OperatorWord /*op*/,
                            const ObjectRef& /*source*/, const OperatorOptions& /*options*/) {
    return Error::NotSupported;
  }

  Error Locate(Position& out, const Subscript& at) const;
  // These two end the calling method when the subscript names anything else.
  std::int32_t WholeBlock(const Subscript& at, Error ifElement) const;
  Position OneElement(const Subscript& at) const;

  bool FormatText(std::string& text) const override;
  Error GetName(CCallFrame& /*frame*/) override { return Error::NotAvailable; }
  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error GetSubscriptUBound(std::int32_t& out, const Subscript& at) const override;
  Error GetSubscriptRange(std::int32_t& first, std::int32_t& end, const Subscript& at) override;
  Error SetSubscriptSize(std::int32_t size, const Subscript& at) override;
  Error ResizeAt(std::int32_t size, const Subscript& at) override;
  Error SetSizeAt(std::int32_t size, const Subscript& at) override;
  Error SetSubSize(std::int32_t block, std::int32_t size) override;
  Error GetSubUBound(std::int32_t block, std::int32_t& out) const override;

  // The script method, which a declaration with a size runs too.
  Error SetSize(CCallFrame& frame);
  // The script method that appends argument 0.
  Error SetBlockFromArgument(CCallFrame& frame);

  // A declaration as a copy of a range: (range, first row, last row, options).
  static bool IsRangeForm(const CCallFrame& frame);
};

}  // namespace kavolt::value
