// CVariantValue, a script variable that holds a variant or a C array of them, as automation
// clients and raw exports exchange them.
#pragma once

#include <cstdint>
#include <vector>

#include "value/element/variants.h"

namespace kavolt::value {

// One variant, or a C array of them. The first index of a subscript selects the element.
class CVariantValue final : public CScriptNuboObject {
 public:
  // A count of 0 makes one element. A frame with one argument gives the first value.
  CVariantValue(std::int32_t count, const CCallFrame* frame);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  // Null if there is no such element.
  Variant* Find(const Subscript& at) const;

  std::string GetTypeName() const override { return "VARIANT"; }
  bool FormatText(std::string& text) const override { return !Failed(FormatElement(text, {})); }
  bool SetText(std::string_view text) override { return !Failed(ParseElement(text, {})); }
  bool GetInt(std::int32_t& out) const override { return !Failed(GetElement(out)); }
  bool SetInt(std::int32_t value) override { return !Failed(SetElement(value)); }
  bool GetDouble(double& out) const override { return !Failed(GetElement(out)); }
  bool SetDouble(double value) override { return !Failed(SetElement(value)); }
  bool GetComplex(Complex& out) const override { return !Failed(GetElement(out)); }
  Error SetFloat(float value) override { return SetElement(value); }
  NumberParts GetNumberParts() const override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  // The text is evaluated, and the element takes the number.
  Error ParseElement(std::string_view text, const Subscript& at) override;
  bool GetItemText(std::string& text, std::int32_t index) const override;

  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;

  std::int32_t GetCount() const override { return count_; }
  std::int32_t GetUBound(int dimension) const override;
  Error ClearData() override;
  Error ResetValue() override { return ClearData(); }
  Error Clone(ValuePtr& out) override;

  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& /*at*/) override { return Error::None; }
  Error GetDataPointer(void*& out) const override;
  Error AttachData(void* data, std::int32_t count) override;
  Error AdvanceData(std::int32_t elements) override;
  Error CopyDataIn(const void* source, std::int32_t count, std::int32_t second) override;

  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;
  Error ReadFromBuffer(const NativeArgument& value, const Subscript& at) override;
  Error GetScalarRaw(NativeArgument& out) override { return MarshalArg(out, {}, false); }

  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error SetElementVariant(const Variant& value, const Subscript& at) override;
  Error GetVariantPtr(Variant*& out, const Subscript& at) override;
  Variant* GetElementArray(const Subscript& at) override;
  // A platform::DispatchObject.
  Error GetElementDispatch(void*& out, const Subscript& at) const override;

 private:
  static constexpr std::int32_t kUnbounded = -1;

  // Answers OutOfRange, or what `use` answers for the element.
  template <class Use>
  Error With(const Subscript& at, Use use) const;

  std::vector<Variant> owned_;  // empty once the value is an alias
  Variant* data_;
  std::int32_t count_;
};

}  // namespace kavolt::value
