// A view of a part of another value.
#pragma once

#include "value/module.h"

namespace kavolt::value {

// Stands for a part of another value, which must outlive it: the view's own indices go in front of
// those that an operation brings.
class CSubscriptView final : public CScriptNuboObject {
 public:
  // A view of a view refers straight to the final target.
  explicit CSubscriptView(const ObjectRef& target);

  const MemberTable* Members() const override;
  Error Invoke(MemberBody body, CCallFrame& frame) noexcept override;

  TypeCode GetTypeCode() const override;
  CScriptNuboObject* GetTag() const override;
  void SetTag(CScriptNuboObject* tag) override;

  bool FormatText(std::string& text) const override { return !Failed(FormatElement(text, {})); }
  bool SetText(std::string_view text) override;
  bool GetInt(std::int32_t& out) const override;
  bool SetInt(std::int32_t value) override;
  bool GetDouble(double& out) const override;
  bool SetDouble(double value) override;
  bool SetDoublePtr(const double& value) override;
  bool GetComplex(Complex& out) const override;
  bool SetComplex(Complex value) override;
  bool GetTuple(ElementOut out) const override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error WriteElement(const Element& value, const Subscript& at) override;
  Error GetElementIntSat(std::int32_t& out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  bool IsElementValid(const Subscript& at) const override;
  std::optional<std::string_view> LockText(const Subscript& at) const override;

  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  Error ResolveSubscript(SourceRun& out, const Subscript& at) override;
  Error ResolveSubscript2(SourceBlock& out, const Subscript& at) override;
  Error IsUnassigned(bool& out) const override;

  Error GetSubscriptRange(std::int32_t& first, std::int32_t& end, const Subscript& at) override;
  Error SetSubscriptSize(std::int32_t size, const Subscript& at) override;
  Error ResizeAt(std::int32_t size, const Subscript& at) override;

  // Lets go of the target.
  Error ClearData() override;

  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& at) override;
  Error GetDataPtr(void*& out, const Subscript& at) override;
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;

  // The new target, a CScriptNuboObject.
  Error AttachPointer(void* object, const Subscript& at) override;

  Error CheckArgType(ObjectRef& out) override;
  Error GetElementRef(ObjectRef& out, const Subscript& at) override;
  Error GetRef(ObjectRef& out, const Subscript& at) override;
  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;

  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Variant* GetElementArray(const Subscript& at) override;
  Error GetElementDispatch(void*& out, const Subscript& at) const override;

  Error ExchangeStorage(KeyedStore& store, std::string_view key, Transfer direction,
                        const Subscript& at) override;
  Error ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                        const Subscript& at) override;

  std::optional<std::string> GetTextNumber(std::int32_t index) const override;
  Error ResolveNamePath(NamePath& path, PathStep step, bool create) override;
  std::string ClearText(std::span<const std::string> names) const override;

  bool GetDisplayString(std::string& text, std::int32_t index) const override;
  std::int32_t GetDisplayCount() const override;
  void PrepareShow(const Subscript& at) override;

 private:
  // Runs `operation` on the target with the merged subscript last. Where there is none, the answer
  // is an error code or else the empty answer of the operation's type.
  template <class Operation, class... Arguments>
  auto Forward(const Subscript& at, Operation operation, Arguments&&... arguments) const;

  // Only the target as a whole has the plain operations; a part of it is reached as an element.
  bool IsWhole() const { return target_.object != nullptr && target_.subscript.IsEmpty(); }

  Error Bind(ObjectRef target);

  ObjectRef target_;
};

}  // namespace kavolt::value
