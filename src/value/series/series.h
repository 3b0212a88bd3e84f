// CSeries, what the local and the bound series share over the blocks of the root: their elements
// one by one, as text, as variants and as raw memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "value/series/typed_vector_base.h"

namespace kavolt::value {

// The local and the bound series: their elements can be reached one by one, as text, as variants
// and as raw memory.
class CSeries : public CTypedVectorBase {
 public:
  std::string GetTypeName() const override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;

  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error ExportRaw(Variant& out, const Subscript& at) override;
  Error ImportRaw(const Variant& value, const Subscript& at) override;

  Error TransferRaw(std::int32_t block, void* buffer, std::int32_t count, bool toBuffer) override;

  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& /*at*/) override { return Error::None; }

 protected:
  using CTypedVectorBase::CTypedVectorBase;

  // The memory that LockElement hands out, from row 0 on.
  virtual ElementRun LendCells(std::int32_t block) = 0;

  // As Locate, except that no subscript at all always means block 0.
  Position LocateOrFirst(const Subscript& at) const;
};

// The text of element 0 of the run.
std::string DisplayText(const ElementRun& run);

// ArrayAccess if there can be no such array.
platform::SafeArray MakeArray(platform::VarType type, std::vector<platform::ArrayBound> bounds);

// An array of variants with these bounds that holds the elements. Failed unless they are numbers.
platform::Variant ToVariantArray(const ElementRun& run, std::vector<platform::ArrayBound> bounds);

}  // namespace kavolt::value
