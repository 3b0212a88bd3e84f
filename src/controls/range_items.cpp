#include "controls/range_items.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/range_control.h"
#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::controls {

// The record names the text item as the base, whatever the range item is built on.
PROPCTRLS_DEFINE_CLASS(CRangeProperty, CTextProperty);
PROPCTRLS_DEFINE_CLASS(CRangePropertyEx, CTextProperty);

namespace {

constexpr std::string_view kPairSeparator = " - ";
constexpr char kAutomaticMark = '*';
constexpr char kMaskPlaceholder[] = ";q;*";
// Lifts the logarithm of a power of ten clear of the integer below it.
constexpr double kDigitMargin = 1.01;

std::int32_t Atol(std::string_view text) { return coreutil::LeadingInteger(text); }

std::string_view WithoutTrailingMarks(std::string_view text) {
  while (text.ends_with(kAutomaticMark)) text.remove_suffix(1);
  return text;
}

std::string_view WithoutOneMark(std::string_view text, bool* marked = nullptr) {
  const bool found = text.ends_with(kAutomaticMark);
  if (found) text.remove_suffix(1);
  if (marked != nullptr) *marked = found;
  return text;
}

// A range text split at its brackets, as its constructor and the dialog read it.
struct BracketedRange {
  std::string_view from;  // the text after "[", up to ":"
  std::string_view to;    // the text after ":", up to "]"
  std::string_view rest;  // what follows "]"
};

std::optional<BracketedRange> SplitBrackets(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == text.npos) return std::nullopt;
  const std::string_view left = text.substr(0, colon);
  const std::string_view right = text.substr(colon + 1);
  if (!left.starts_with('[')) return std::nullopt;
  const std::size_t close = right.find(']');
  if (close == 0 || close == right.npos) return std::nullopt;
  return BracketedRange{left.substr(1), right.substr(0, close), right.substr(close + 1)};
}

std::string RangeText(std::int32_t from, bool fromAuto, std::int32_t to, bool toAuto) {
  return fmt::format("[{}{}:{}{}]", from, fromAuto ? "*" : "", to, toAuto ? "*" : "");
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

CRangeProperty::CRangeProperty(std::uint32_t nodeId, int minimum, int maximum)
    : CMaskedTextProperty(nodeId), minimum_(minimum), maximum_(maximum) {}

CRangeProperty::CRangeProperty(std::uint32_t nodeId, const char* limits)
    : CMaskedTextProperty(nodeId), minimum_(0), maximum_(0) {
  const std::string_view text = platform::ViewOf(limits);
  const std::size_t bar = text.find('|');
  if (bar != 0 && bar != text.npos) {
    minimum_ = Atol(text.substr(0, bar));
    maximum_ = Atol(text.substr(bar + 1));
  }
}

std::int32_t CRangeProperty::GetValue() const { return first_; }

bool CRangeProperty::SetValue(std::int32_t value) {
  if (!ValuesOK(value, second_)) return false;
  first_ = value;
  return true;
}

bool CRangeProperty::GetValue(std::string& text) const { return GetKCValue(text); }
bool CRangeProperty::SetValue(const char* text) { return SetKCValue(text); }

bool CRangeProperty::GetKCValue(std::string& text) const {
  text = get_int_as_str_fixed_width(first_) + std::string(kPairSeparator) +
         get_int_as_str_fixed_width(second_);
  return true;
}

bool CRangeProperty::SetKCValue(const char* text) {
  std::int32_t a = 0;
  std::int32_t b = 0;
  if (!GetTwoValues2(std::string(platform::ViewOf(text)), a, b)) return false;
  first_ = a;
  second_ = b;
  return true;
}

bool CRangeProperty::GetKCItem(std::string& text, int) const { return GetKCValue(text); }

bool CRangeProperty::ValidateEdit(const std::string& text) {
  std::int32_t a = 0;
  std::int32_t b = 0;
  return GetTwoValues2(text, a, b);
}

int CRangeProperty::GetEditMask(std::string& mask) const {
  const std::string zeros(static_cast<std::size_t>(GetNumDigits()), '0');
  mask = zeros + std::string(kPairSeparator) + zeros + kMaskPlaceholder;
  return 1;
}

bool CRangeProperty::ValuesOK(std::int32_t a, std::int32_t b) const {
  return a < b && a >= minimum_ && b <= maximum_;
}

int CRangeProperty::GetNumDigits() const {
  if (digits_ < 0) {
    // A maximum without a logarithm has one digit, as 1 to 9 have.
    digits_ = maximum_ <= 0 ? 1
                            : static_cast<std::int32_t>(std::trunc(
                                  std::log(double(maximum_)) / std::log(10.0) + kDigitMargin));
  }
  return digits_;
}

std::string CRangeProperty::get_int_as_str_fixed_width(std::int32_t value) const {
  return fmt::format("{:0{}d}", value, GetNumDigits());
}

bool CRangeProperty::GetTwoValues2(const std::string& text, std::int32_t& a,
                                   std::int32_t& b) const {
  const std::size_t separator = text.find(kPairSeparator);
  if (separator == 0 || separator == text.npos) return false;
  const std::string_view view(text);
  a = Atol(WithoutTrailingMarks(view.substr(0, separator)));
  b = Atol(WithoutTrailingMarks(view.substr(separator + kPairSeparator.size())));
  return ValuesOK(a, b);
}

CRangePropertyEx::CRangePropertyEx(std::uint32_t nodeId, int minimum, int maximum)
    : CTextProperty(nodeId),
      minimum_(minimum),
      maximum_(maximum),
      flags_(kOffersDialog | kShowsCaption) {}

CRangePropertyEx::CRangePropertyEx(std::uint32_t nodeId, const char* rangeText)
    : CTextProperty(nodeId), flags_(kShowsCaption) {
  const std::optional<BracketedRange> range = SplitBrackets(platform::ViewOf(rangeText));
  if (!range) {
    flags_ |= kOffersDialog;
    return;
  }
  bool offersDialog = true;
  if (range->rest.starts_with('!')) {
    caption_ = range->rest.substr(1);
    offersDialog = false;
  } else {
    caption_ = range->rest;
  }
  minimum_ = Atol(WithoutOneMark(range->from));
  maximum_ = Atol(WithoutOneMark(range->to));
  if (offersDialog) flags_ |= kOffersDialog;
}

enEditType CRangePropertyEx::GetEditType(int*) const { return kEditByItem; }
bool CRangePropertyEx::ValidateEdit(const std::string&) { return true; }

bool CRangePropertyEx::GetDisplayValue(std::string& text) const {
  if (!GetValue(text)) return false;
  if ((flags_ & kShowsCaption) != 0) text += "  " + caption_;
  return true;
}

const char* CRangePropertyEx::GetComboString() {
  return (flags_ & kOffersDialog) != 0 ? kTextEllipsis : nullptr;
}

bool CRangePropertyEx::SetShowLimits(int show) {
  flags_ = show != 0 ? flags_ | kShowsCaption : flags_ & ~kShowsCaption;
  return true;
}

bool CRangePropertyEx::SetValue(const tagRANGE& range) {
  const std::int32_t from = range.from < 0 ? minimum_ : Clamp(range.from, minimum_, maximum_);
  const std::int32_t to = range.to < 0 ? maximum_ : Clamp(range.to, from, maximum_);
  return SetValue(RangeText(from, range.from < 0, to, range.to < 0).c_str());
}

bool CRangePropertyEx::DoModal(ParentWindow* parent) {
  std::string text;
  if (!GetValue(text)) return false;
  const std::optional<BracketedRange> range = SplitBrackets(text);
  if (!range) return false;
  bool fromMarked = false;
  bool toMarked = false;
  int from = Atol(WithoutOneMark(range->from, &fromMarked));
  int to = Atol(WithoutOneMark(range->to, &toMarked));
  int fromAuto = fromMarked ? 1 : 0;
  int toAuto = toMarked ? 1 : 0;
  KRangeEditor editor;
  if (editor.DoDialog(minimum_, maximum_, from, to, fromAuto, toAuto, parent) == 0) return false;
  SetValue(RangeText(from, fromAuto != 0, to, toAuto != 0).c_str());
  return true;
}

}  // namespace kavolt::controls
