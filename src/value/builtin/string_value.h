// CStringValue, the scripts' string: one text or a fixed number of them, reached by text and by
// character, which the string methods, the core's argument passing and stored projects use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/nubo/kavolt_c_object.h"
#include "value/module.h"

namespace kavolt::value {

// One text, or a fixed number of them. The first index of a subscript selects the text, and one
// index more than the value needs for that selects a character.
class CStringValue : public KavoltCObject {
 public:
  // From a character and a count, a text and a greatest length, or a variant.
  explicit CStringValue(const CCallFrame& frame);
  // A count of 0 makes a single text that is no array.
  explicit CStringValue(std::int32_t count);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  // Null if there is no such text.
  std::string* GetElementAt(const Subscript& at);
  const std::string* GetElementAt(const Subscript& at) const;

  bool FormatText(std::string& text) const override;
  bool SetText(std::string_view text) override;
  bool GetInt(std::int32_t& out) const override;
  bool SetInt(std::int32_t value) override;
  bool GetDouble(double& out) const override;
  bool SetDouble(double value) override;

  Error ReadElement(ElementOut out, const Subscript& at) const override;
  Error FormatElement(std::string& text, const Subscript& at) const override;
  Error ParseElement(std::string_view text, const Subscript& at) override;
  std::optional<std::string_view> LockText(const Subscript& at) const override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;

  std::int32_t GetUBound(int dimension) const override;
  Error ClearData() override;

  Error LockElement(void*& out, std::int32_t size, const Subscript& at) override;
  Error UnlockElement(const Subscript& at) override;
  // The std::string that the subscript selects, or without one the TextList.
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;
  Error MarshalArg(NativeArgument& out, const Subscript& at, bool refuseMissing) override;

  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error SetElementVariant(const Variant& value, const Subscript& at) override;
  // The raw form is every text with its terminator, and then one more.
  Error ExportRaw(Variant& out, const Subscript& at) override;
  Error ImportRaw(const Variant& value, const Subscript& at) override;

  Error ExchangeStorage(KeyedStore& store, std::string_view key, Transfer direction,
                        const Subscript& at) override;
  Error ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                        const Subscript& at) override;
  bool GetDisplayString(std::string& text, std::int32_t index) const override;

 protected:
  std::int32_t Size() const { return static_cast<std::int32_t>(texts_.size()); }

  TextList texts_;

 private:
  bool AddressesCharacter(const Subscript& at) const;
  // The text and the position in it, for a subscript that addresses a character.
  static Subscript TextOfCharacter(const Subscript& at) { return at.Count() == 2 ? at[0] : 0; }
  Error OperateOnCharacter(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                           OperatorOptions& options);

  bool isArray_ = false;
  bool bufferLocked_ = false;
};

// Whether the argument is a single character, as opposed to a text.
bool IsCharacterArg(const CCallFrame& frame, int i);

// Ends a text at its first zero, as is done when its buffer is given back.
inline void CutAtTerminator(std::string& text) {
  text.resize(std::string_view(text.c_str()).size());
}

}  // namespace kavolt::value
