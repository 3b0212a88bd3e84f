// Items that hold one text, flag, integer or double, edited with the grid's own editors.
#pragma once

#include <cstdint>
#include <string>

#include "controls/property.h"

namespace kavolt::controls {

// The two texts of a check box and the list string of a composite item.
PROPCTRLS_API extern const char kTextTrue[];
PROPCTRLS_API extern const char kTextFalse[];
PROPCTRLS_API extern const char kTextEllipsis[];

// What the text item and the composite item share: the value is a text, and no number. Records no
// class of its own; each of the two names the editable item as its base.
class PROPCTRLS_API TextValueProperty : public CEditableProperty {
 public:
  using CEditableProperty::GetValue;
  using CEditableProperty::SetValue;

  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  bool SetValue(const char* text) override;
  bool GetValue(std::string& text) const override;

 protected:
  explicit TextValueProperty(std::uint32_t nodeId) : CEditableProperty(nodeId) {}

 private:
  std::string text_;
};

class PROPCTRLS_API CTextProperty : public TextValueProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CTextProperty(std::uint32_t nodeId) : TextValueProperty(nodeId) {}

  enEditType GetEditType(int* word) const override;
};

class PROPCTRLS_API CMaskedTextProperty : public CTextProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CMaskedTextProperty(std::uint32_t nodeId) : CTextProperty(nodeId) {}
};

class PROPCTRLS_API CCompositeProperty : public TextValueProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CCompositeProperty(std::uint32_t nodeId) : TextValueProperty(nodeId) {}

  enEditType GetEditType(int* word) const override;
  const char* GetComboString() override;
};

class PROPCTRLS_API CBoolProperty : public CEditableProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CBoolProperty(std::uint32_t nodeId, const char* label);
  using CEditableProperty::GetValue;
  using CEditableProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  bool SetValue(const char* text) override;
  bool GetValue(std::string& text) const override;
  bool GetSpecLabel(std::string& label) const override;

 private:
  bool value_ = false;
  std::string label_;
};

class PROPCTRLS_API CIntProperty : public CEditableProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CIntProperty(std::uint32_t nodeId, int nonNegative)
      : CEditableProperty(nodeId), nonNegative_(nonNegative) {}
  using CEditableProperty::GetValue;
  using CEditableProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  // Truncates toward zero; NaN and values beyond 32 bits are refused.
  bool SetValue(double value) override;
  bool GetValue(double& value) const override;
  bool ValidateEdit(const std::string& text) override;

 private:
  std::int32_t value_ = 0;
  int nonNegative_;
};

class PROPCTRLS_API CIconProperty : public CIntProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CIconProperty(std::uint32_t nodeId) : CIntProperty(nodeId, 1) {}

  enEditType GetEditType(int* word) const override;
};

class PROPCTRLS_API CDropDownIntProperty : public CIntProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static const char kDefaultList[];

  // The list stays the caller's.
  CDropDownIntProperty(std::uint32_t nodeId, const char* list, int nonNegative);

  enEditType GetEditType(int* word) const override;
  const char* GetComboString() override;

 private:
  const char* list_;
};

class PROPCTRLS_API CDropDownFontSizes : public CDropDownIntProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static const char ms_cszFontSizes[];

  explicit CDropDownFontSizes(std::uint32_t nodeId)
      : CDropDownIntProperty(nodeId, ms_cszFontSizes, 1) {}
};

class PROPCTRLS_API CDoubleProperty : public CTextProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CDoubleProperty(std::uint32_t nodeId);
  using CTextProperty::GetValue;
  using CTextProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  bool SetValue(double value) override;
  bool GetValue(double& value) const override;
  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  bool SetValue(const char* text) override;
  bool GetValue(std::string& text) const override;
  bool ValidateEdit(const std::string& text) override;

 protected:
  double Value() const { return value_; }

 private:
  double value_;
};

class PROPCTRLS_API CDropDownDoubleProperty : public CDoubleProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CDropDownDoubleProperty(std::uint32_t nodeId, const char* list);

  enEditType GetEditType(int* word) const override;
  const char* GetComboString() override;

 private:
  std::string list_;
};

class PROPCTRLS_API CDropDownLineThickness : public CDropDownDoubleProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static const char ms_cszLineThicknesses[];

  explicit CDropDownLineThickness(std::uint32_t nodeId)
      : CDropDownDoubleProperty(nodeId, nullptr) {}

  const char* GetComboString() override;
};

// A size, or a column offset 0 to 24 stored as (offset + 100) × 0.002.
class PROPCTRLS_API CDropDownSizesWithColumnOffsets : public CDropDownLineThickness {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CDropDownSizesWithColumnOffsets(std::uint32_t nodeId) : CDropDownLineThickness(nodeId) {}
  using CDropDownLineThickness::GetValue;
  using CDropDownLineThickness::SetValue;

  bool SetValue(const char* text) override;
  bool GetValue(std::string& text) const override;
  const char* GetComboString() override;

 private:
  std::string list_;
};

}  // namespace kavolt::controls
