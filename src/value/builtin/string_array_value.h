// CStringArrayValue, a list of texts that grows as it is filled, from the core's rows, another
// list or a variant; the string methods work on the text that a subscript selects.
#pragma once

#include "value/builtin/string_value.h"

namespace kavolt::value {

// A list of texts that can grow. The string methods work on the text that the subscript selects.
class CStringArrayValue : public CStringValue {
 public:
  // The frame, if there is one, gives the number of texts.
  explicit CStringArrayValue(const CCallFrame* frame);

  static const MemberTable kMembers;
  const MemberTable* Members() const override { return &kMembers; }

  TextList& Texts() { return texts_; }

  Error FormatElement(std::string& text, const Subscript& at) const override;
  Error ApplyOperator(const Subscript& at, OperatorWord op, const ObjectRef& operand,
                      OperatorOptions& options) override;
  std::int32_t GetCount() const override { return Size(); }
  void* GetTypedPtr(TypeCode code, const Subscript* at) override;
  Error GetElementVariant(Variant& out, const Subscript& at) const override;
  Error SetFromTextList(const TextList& texts) override;
  Error LoadHostRows(std::string_view column, std::int32_t first, std::int32_t end) override;
  Error ExchangePartner(KeyedStore& partner, std::string_view key, Transfer direction,
                        const Subscript& at) override;
  bool GetItemText(std::string& text, std::int32_t index) const override;

 private:
  Error AssignList(ObjectRef source);
  Error LoadFromVariant(const ObjectRef& source);
};

}  // namespace kavolt::value
