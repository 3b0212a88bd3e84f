// Items that hold a pair of integers inside fixed limits.
#pragma once

#include <cstdint>
#include <string>

#include "controls/text_items.h"

namespace kavolt::controls {

// Typed as two zero-padded numbers joined by " - ".
class PROPCTRLS_API CRangeProperty : public CMaskedTextProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CRangeProperty(std::uint32_t nodeId, int minimum, int maximum);
  // "minimum|maximum"; without a "|" after the first character both limits are 0.
  CRangeProperty(std::uint32_t nodeId, const char* limits);
  using CMaskedTextProperty::GetValue;
  using CMaskedTextProperty::SetValue;

  std::int32_t GetValue() const override;
  bool SetValue(std::int32_t value) override;
  bool GetValue(std::string& text) const override;
  bool SetValue(const char* text) override;
  bool GetKCValue(std::string& text) const override;
  bool SetKCValue(const char* text) override;
  bool GetKCItem(std::string& text, int index) const override;
  bool ValidateEdit(const std::string& text) override;
  int GetEditMask(std::string& mask) const override;

  std::int32_t GetSecond() const { return second_; }

 private:
  bool ValuesOK(std::int32_t a, std::int32_t b) const;
  int GetNumDigits() const;
  std::string get_int_as_str_fixed_width(std::int32_t value) const;
  bool GetTwoValues2(const std::string& text, std::int32_t& a, std::int32_t& b) const;

  std::int32_t first_ = 0;
  std::int32_t second_ = 0;
  std::int32_t minimum_;
  std::int32_t maximum_;
  mutable std::int32_t digits_ = -1;
};

// A range text "[from[*]:to[*]]", a "*" marking an automatic end, edited in the range dialog.
class PROPCTRLS_API CRangePropertyEx : public CTextProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr std::uint32_t kOffersDialog = 0x10000;
  static constexpr std::uint32_t kShowsCaption = 0x20000;

  CRangePropertyEx(std::uint32_t nodeId, int minimum, int maximum);
  // "[min:max]" followed by a caption; "!" before the caption keeps the dialog away.
  CRangePropertyEx(std::uint32_t nodeId, const char* rangeText);
  using CTextProperty::GetValue;
  using CTextProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  bool ValidateEdit(const std::string& text) override;
  bool GetDisplayValue(std::string& text) const override;
  const char* GetComboString() override;
  bool SetShowLimits(int show) override;
  bool SetValue(const tagRANGE& range) override;
  bool DoModal(ParentWindow* parent) override;

  std::int32_t Minimum() const { return minimum_; }
  std::int32_t Maximum() const { return maximum_; }
  std::uint32_t RangeFlags() const { return flags_; }
  const std::string& Caption() const { return caption_; }

 private:
  std::int32_t minimum_ = 0;
  std::int32_t maximum_ = 0;
  std::uint32_t flags_;
  std::string caption_;
};

}  // namespace kavolt::controls
