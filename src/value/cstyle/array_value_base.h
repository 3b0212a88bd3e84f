// The base of the C-style scalars and fixed arrays.
#pragma once

#include "value/cstyle/element_array.h"
#include "value/module.h"

namespace kavolt::value {

// A scalar or a fixed one-dimensional array, as far as its element type does not matter. A scalar
// is an array of one element, and the plain get and set operations mean element 0.
class CTypedArrayValueBase : public CScriptNuboObject {
 public:
  bool SetText(std::string_view text) override;
  bool GetInt(std::int32_t& out) const override;
  bool SetInt(std::int32_t value) override { return !Failed(SetElement(value)); }
  bool GetDouble(double& out) const override { return !Failed(GetElement(out)); }
  bool SetDouble(double value) override { return !Failed(SetElement(value)); }
  bool GetComplex(Complex& out) const override { return !Failed(GetElement(out)); }
  bool SetComplex(Complex value) override { return !Failed(SetElement(value)); }
  Error SetFloat(float value) override { return SetElement(value); }

  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error ParseElement(std::string_view text, const Subscript& at) override;
  bool GetItemText(std::string& text, std::int32_t index) const override {
    return !Failed(FormatElement(text, index));
  }

  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;

  std::int32_t GetCount() const override { return array_.Count(); }
  std::int32_t GetUBound(int dimension) const override;
  Error ClearData() override;

  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& /*at*/) override { return Error::None; }
  Error GetDataPointer(void*& out) const override;
  Error AttachData(void* data, std::int32_t count) override;
  Error AdvanceData(std::int32_t elements) override {
    return array_.Advance(elements) ? Error::None : Error::Failed;
  }
  Error CopyDataIn(const void* source, std::int32_t count, std::int32_t second) override;

  Error ReadFromBuffer(const NativeArgument& value, const Subscript& at) override;
  Error GetScalarRaw(NativeArgument& out) override { return MarshalArg(out, 0, false); }

  Error ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                        const Subscript& at) override;

 protected:
  CTypedArrayValueBase(TypeCode code, std::size_t elementSize, std::int32_t count)
      : CScriptNuboObject(code), array_(elementSize, count) {}

  // Every element operation starts here.
  Error CheckElement(const Subscript& at) const {
    return array_.Holds(at[0]) ? CheckRowColumn(*this, at) : Error::OutOfRange;
  }

  const ElementArray& Array() const { return array_; }

 private:
  ElementArray array_;
};

}  // namespace kavolt::value
