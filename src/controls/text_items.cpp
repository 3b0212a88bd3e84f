#include "controls/text_items.h"

#include <cmath>
#include <cstring>

#include "abi/missing.h"
#include "controls/column_offset.h"
#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CTextProperty, CEditableProperty);
PROPCTRLS_DEFINE_CLASS(CMaskedTextProperty, CTextProperty);
PROPCTRLS_DEFINE_CLASS(CCompositeProperty, CEditableProperty);
PROPCTRLS_DEFINE_CLASS(CBoolProperty, CEditableProperty);
PROPCTRLS_DEFINE_CLASS(CIntProperty, CEditableProperty);
PROPCTRLS_DEFINE_CLASS(CIconProperty, CIntProperty);
PROPCTRLS_DEFINE_CLASS(CDropDownIntProperty, CIntProperty);
PROPCTRLS_DEFINE_CLASS(CDropDownFontSizes, CDropDownIntProperty);
PROPCTRLS_DEFINE_CLASS(CDoubleProperty, CTextProperty);
PROPCTRLS_DEFINE_CLASS(CDropDownDoubleProperty, CDoubleProperty);
PROPCTRLS_DEFINE_CLASS(CDropDownLineThickness, CDropDownDoubleProperty);
PROPCTRLS_DEFINE_CLASS(CDropDownSizesWithColumnOffsets, CDropDownLineThickness);

const char kTextTrue[] = "1";
const char kTextFalse[] = "0";
const char kTextEllipsis[] = "...";

const char CDropDownIntProperty::kDefaultList[] = "|0|1|2|5|10|12|15|20|24|30|48|72";
const char CDropDownFontSizes::ms_cszFontSizes[] = "|8|9|10|11|12|14|16|18|20|22|24|26|28|36|48|72";
const char CDropDownLineThickness::ms_cszLineThicknesses[] = "|0.2|0.5|1|1.5|2|3|4|5";

namespace {

constexpr char kSizeList[] = "|0|1|3|5|8|12|15|18|24|30";
// A size of (offset + 100) × kColumnOffsetStep names a column offset.
constexpr double kColumnOffsetStep = 0.002;
constexpr double kColumnOffsetScale = 500;

bool FitsInt32(double value) { return value >= -0x1p31 && value < 0x1p31; }

}  // namespace

bool TextValueProperty::SetValue(std::int32_t) { return false; }
std::int32_t TextValueProperty::GetValue() const { return 0; }

bool TextValueProperty::SetValue(const char* text) {
  text_ = platform::ViewOf(text);
  return true;
}

bool TextValueProperty::GetValue(std::string& text) const {
  text = text_;
  return true;
}

enEditType CTextProperty::GetEditType(int*) const { return kEditText; }
enEditType CCompositeProperty::GetEditType(int*) const { return kEditByItem; }

const char* CCompositeProperty::GetComboString() { return kTextEllipsis; }

CBoolProperty::CBoolProperty(std::uint32_t nodeId, const char* label)
    : CEditableProperty(nodeId), label_(platform::ViewOf(label)) {}

enEditType CBoolProperty::GetEditType(int*) const { return kEditFlag; }

bool CBoolProperty::SetValue(std::int32_t value) {
  value_ = value > 0;
  return true;
}

std::int32_t CBoolProperty::GetValue() const { return value_ ? 1 : 0; }

bool CBoolProperty::SetValue(const char* text) {
  value_ = text != nullptr && text[0] == kTextTrue[0];
  return true;
}

bool CBoolProperty::GetValue(std::string& text) const {
  text = value_ ? kTextTrue : kTextFalse;
  return true;
}

bool CBoolProperty::GetSpecLabel(std::string& label) const {
  label = label_;
  return !label.empty();
}

enEditType CIntProperty::GetEditType(int*) const { return kEditText; }

bool CIntProperty::SetValue(std::int32_t value) {
  value_ = value;
  return true;
}

std::int32_t CIntProperty::GetValue() const { return value_; }

bool CIntProperty::SetValue(double value) {
  const double truncated = std::trunc(value);
  if (!FitsInt32(truncated)) return false;
  return SetValue(static_cast<std::int32_t>(truncated));
}

bool CIntProperty::GetValue(double& value) const {
  value = GetValue();
  return true;
}

bool CIntProperty::ValidateEdit(const std::string& text) {
  const std::string trimmed(platform::Trim(text));
  if (trimmed.empty()) return false;
  const std::int32_t remembered = GetValue();
  const bool converted = CEditableProperty::SetValue(trimmed.c_str());
  const std::int32_t candidate = GetValue();
  SetValue(remembered);
  return converted && (nonNegative_ == 0 || candidate >= 0);
}

enEditType CIconProperty::GetEditType(int* word) const {
  if (word != nullptr) *word = 0;
  return kEditIcon;
}

CDropDownIntProperty::CDropDownIntProperty(std::uint32_t nodeId, const char* list, int nonNegative)
    : CIntProperty(nodeId, nonNegative), list_(list != nullptr ? list : kDefaultList) {}

enEditType CDropDownIntProperty::GetEditType(int*) const { return kEditSuggestions; }
const char* CDropDownIntProperty::GetComboString() { return list_; }

CDoubleProperty::CDoubleProperty(std::uint32_t nodeId)
    : CTextProperty(nodeId), value_(kMissingValue) {}

enEditType CDoubleProperty::GetEditType(int*) const { return kEditText; }

bool CDoubleProperty::SetValue(double value) {
  value_ = value;
  return true;
}

bool CDoubleProperty::GetValue(double& value) const {
  value = value_;
  return true;
}

bool CDoubleProperty::SetValue(std::int32_t) { return false; }
std::int32_t CDoubleProperty::GetValue() const { return 0; }

bool CDoubleProperty::SetValue(const char* text) {
  if (text == nullptr) return false;
  if (std::string_view(text) == coreutil::kMissingText) return SetValue(kMissingValue);
  // A number beyond the range of doubles would become infinity, which is no value typed.
  if (coreutil::BeyondDoubles(text)) return false;
  const std::optional<double> number = coreutil::ParseNumber(text);
  if (!number) return false;
  return SetValue(*number);
}

bool CDoubleProperty::GetValue(std::string& text) const {
  // The missing value is told apart by its bits, as stored files hold it.
  text = std::memcmp(&value_, &kMissingValue, sizeof value_) == 0
             ? std::string(coreutil::kMissingText)
             : coreutil::FormatNumber(value_);
  return true;
}

bool CDoubleProperty::ValidateEdit(const std::string& text) {
  const double remembered = value_;
  const bool valid = SetValue(text.c_str());
  value_ = remembered;
  return valid;
}

CDropDownDoubleProperty::CDropDownDoubleProperty(std::uint32_t nodeId, const char* list)
    : CDoubleProperty(nodeId), list_(platform::ViewOf(list)) {}

enEditType CDropDownDoubleProperty::GetEditType(int*) const { return kEditSuggestions; }
const char* CDropDownDoubleProperty::GetComboString() { return list_.c_str(); }

const char* CDropDownLineThickness::GetComboString() { return ms_cszLineThicknesses; }

bool CDropDownSizesWithColumnOffsets::SetValue(const char* text) {
  if (text == nullptr) return false;
  int offset = 0;
  if (ParseColumnOffset(offset, text) != 0) {
    return SetValue((double(offset) + kColumnOffsetBase) * kColumnOffsetStep);
  }
  return CDoubleProperty::SetValue(text);
}

bool CDropDownSizesWithColumnOffsets::GetValue(std::string& text) const {
  const double scaled = std::round(Value() * kColumnOffsetScale);
  // Only a scaled value that an integer holds can name an offset; NaN and huge sizes are numbers.
  if (FitsInt32(scaled)) {
    const auto k = static_cast<std::int32_t>(scaled);
    if (k >= kColumnOffsetBase && k < kColumnOffsetBase + kColumnOffsetCount) {
      return FormatColumnOffset(text, k - kColumnOffsetBase) != 0;
    }
  }
  return CDoubleProperty::GetValue(text);
}

const char* CDropDownSizesWithColumnOffsets::GetComboString() {
  if (list_.empty()) {
    list_ = kSizeList;
    std::string entry;
    for (int offset = 0; offset < kColumnOffsetCount; ++offset) {
      FormatColumnOffset(entry, offset);
      list_ += '|';
      list_ += entry;
    }
  }
  return list_.c_str();
}

}  // namespace kavolt::controls
