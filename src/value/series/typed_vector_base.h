// The series with elements, and the shape the factory was asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "value/series/element_run.h"
#include "value/series/vector_base.h"

namespace kavolt::value {

// What the factory was asked for.
struct SeriesShape {
  TypeCode element = type::kDouble;
  std::int32_t blocks = 0;  // any number but 0 also asks for data mode
};

// A series with elements. Its subclasses say where they live; assignment and the methods reach
// them through runs, which are the series' own memory wherever that is a plain array.
//
// The operations on rows expect rows of the block, and end with a Refusal when they fail.
class CTypedVectorBase : public CVectorBase {
 public:
  // What a missing value does to a cell that holds a text, which also reads as missing.
  enum class Texts { Replace, Keep };

  TypeCode ElementCode() const { return element_; }
  bool GetDataMode() const override { return dataMode_; }

  // Good until the series, or another one bound to the same data, changes its size. Changes to the
  // run are only sure to reach the series through Store.
  ElementRun Load(std::int32_t block, RowRange rows) const;
  // Converts the run if need be. It may overlap the rows that it goes to.
  void Store(std::int32_t block, std::int32_t first, const ElementRun& run,
             Texts texts = Texts::Replace);
  // Row first + i takes what was in row first + from[i]; `from` is a permutation.
  virtual void Permute(std::int32_t block, std::int32_t first, std::span<const std::uint32_t> from);

  // The address of row 0 if the block is an array of elements with no row masked, else null.
  virtual std::byte* PlainCells(std::int32_t block) const = 0;
  // A masked row reads as missing and is never written or moved.
  virtual bool IsRowMasked(std::int32_t /*block*/, std::int32_t /*row*/) const { return false; }

  // Combines the rows with as many operands, or all of them with one.
  void OperateRows(std::int32_t block, RowRange rows, OpCode code, const ElementRun& operands);
  // Gives the block these rows; those it gains repeat its old last element.
  void ResizeBlock(std::int32_t block, RowRange rows);
  void FillFromElement(std::int32_t block, std::int32_t source, RowRange rows);

  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error OperateFrom(std::int32_t block, OperatorWord op, const ObjectRef& source,
                    const OperatorOptions& options) override;
  Error IsUnassigned(bool& out) const override;

  std::int32_t GetUBound(int block) const override { return GetBlockUBound(block); }
  std::int32_t GetDisplayCount() const override { return GetBlockRows(0).end; }
  bool SetText(std::string_view /*text*/) override { return true; }
  bool GetItemText(std::string& text, std::int32_t index) const override;

 protected:
  CTypedVectorBase(TypeCode typeWord, SeriesShape shape)
      : CVectorBase(typeWord), element_(shape.element), dataMode_(shape.blocks != 0) {}

  // For the blocks without plain cells. The runs have the series' element type.
  virtual void ReadRows(std::int32_t /*block*/, std::int32_t /*first*/,
                        const ElementRun& /*out*/) const {}
  virtual void WriteRows(std::int32_t /*block*/, std::int32_t /*first*/, const ElementRun& /*run*/,
                         Texts /*texts*/) {}

  void ForgetAssignment() { assigned_ = false; }

 private:
  void OperateFromRun(std::int32_t block, OperatorWord op, const SourceRun& source,
                      const OperatorOptions& options);
  void OperateFromSingle(std::int32_t block, OperatorWord op, const ObjectRef& source, bool append);

  TypeCode element_;
  bool dataMode_;
  // Until an assignment has sized the series, a compound operator may size it too.
  bool assigned_ = false;
};

}  // namespace kavolt::value
