// The complex series kept as two series of doubles.
#pragma once

#include <cstdint>

#include "value/series/local_vector.h"

namespace kavolt::value {

// A complex series that keeps its real and imaginary parts in two series of doubles of one shape.
// Its elements can be assigned and read only as complex numbers, and it has no methods of its own.
class CComplexBlockValue : public CTypedVectorBase {
 public:
  explicit CComplexBlockValue(std::int32_t blocks);

  // Both parts start alike.
  Error InitFromFrame(CCallFrame& frame);

  std::int32_t GetCount() const override { return real_.GetCount(); }
  RowRange GetBlockRows(std::int32_t block) const override { return real_.GetBlockRows(block); }
  std::byte* PlainCells(std::int32_t /*block*/) const override { return nullptr; }
  Error SetBlockCount(std::int32_t count) override;
  Error SetBlockSize(std::int32_t block, std::int32_t size) override;
  Error ResizeAndFill(std::int32_t block, RowRange rows) override;
  Error ClearData() override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;

 private:
  template <class Change>
  Error ChangeBoth(Change change);
  void ReadRows(std::int32_t block, std::int32_t first, const ElementRun& out) const override;
  void WriteRows(std::int32_t block, std::int32_t first, const ElementRun& run,
                 Texts texts) override;

  CLocalVector real_;
  CLocalVector imaginary_;
};

}  // namespace kavolt::value
