#include "controls/property.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "controls/owner_combo.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CProperty, CObject);
PROPCTRLS_DEFINE_CLASS(CEditableProperty, CProperty);
PROPCTRLS_DEFINE_CLASS(CBranchProperty, CProperty);
PROPCTRLS_DEFINE_CLASS(CNonEditInPlaceProperty, CProperty);

namespace {

constexpr double kDefaultHeightFactor = 1.2;
constexpr int kBaseBorderGap = 2;
constexpr int kGridBorderGap = 5;
constexpr int kCurrentEntryBorderGap = 1;
constexpr int kDefaultTextGap = 4;

// An integer shows as its unsigned 32-bit form, so every text up to the largest such number is
// taken modulo 2^32 and reads back as the value that it shows; only a longer number stops at the
// limits of the value. Leading blanks and a sign are allowed, and reading ends at the first
// character that is no digit.
std::int32_t IntegerOfText(std::string_view text) {
  text = platform::TrimLeft(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error == std::errc::invalid_argument) return 0;
  using Limits = std::numeric_limits<std::int32_t>;
  if (error == std::errc::result_out_of_range ||
      magnitude > std::numeric_limits<std::uint32_t>::max()) {
    return negative ? Limits::min() : Limits::max();
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

CProperty::~CProperty() = default;

void CProperty::SetStrData(const char* text) { strData_ = platform::ViewOf(text); }

bool CProperty::GetStrData(std::string& text) const {
  text = strData_;
  return !text.empty();
}

void CProperty::SetNoTranslate(int on) {
  flags_ = on != 0 ? flags_ | kNoTranslateBit : flags_ & ~kNoTranslateBit;
}

bool CProperty::IsType(std::uint32_t) const { return false; }
bool CProperty::GetSpecLabel(std::string&) const { return false; }
bool CProperty::SetValue(double) { return false; }
bool CProperty::SetValue(const tagRANGE&) { return false; }
bool CProperty::SetValue(const std::vector<double>&) { return false; }
bool CProperty::SetValue(const std::vector<std::int32_t>&) { return false; }

bool CProperty::SetValue(const char* text) {
  return SetValue(IntegerOfText(platform::ViewOf(text)));
}

bool CProperty::GetValue(double&) const { return false; }
bool CProperty::GetValue(std::vector<double>&) const { return false; }
bool CProperty::GetValue(std::vector<std::int32_t>&) const { return false; }

bool CProperty::GetValue(std::string& text) const {
  text = fmt::format("{}", static_cast<std::uint32_t>(GetValue()));
  return true;
}

bool CProperty::GetKCValue(std::string& text) const { return GetValue(text); }
bool CProperty::SetKCValue(const char* text) { return SetValue(text); }
bool CProperty::SetShowLimits(int) { return false; }
bool CProperty::GetItem(std::string&, int) const { return false; }
bool CProperty::GetDisplayValue(std::string&) const { return false; }
bool CProperty::GetKCItem(std::string& text, int index) const { return GetItem(text, index); }
bool CProperty::GetActionRect(Rect&, const Rect*, enEventType, int*) { return false; }
double CProperty::GetCellHeightFactor() const { return kDefaultHeightFactor; }
enAlignment CProperty::GetAlignment() const { return kAlignDefault; }
int CProperty::IsViewFltMatch(std::uint32_t mask) const {
  return static_cast<int>(mask & GetViewFlt());
}
std::uint32_t CProperty::GetViewFlt() const { return kViewOthers; }
int CProperty::OnSpecialCommand(std::uint32_t, int*) { return 0; }
int CProperty::ImageToBorderGap(std::uint32_t, int) const { return kBaseBorderGap; }
int CProperty::DrawCell(CellCanvas&, const Rect*, int, std::uint32_t) { return 0; }

void CProperty::SetSubProp(CProperty* sub) {
  if (sub == sub_.get()) return;
  sub_.reset(sub);
}

CProperty* CProperty::GetSubProp(std::int32_t*) const { return sub_.get(); }

int CProperty::GetOwnerDrawRect(Rect& out, const Rect* cell, std::uint32_t state, int index) const {
  const int gap = ImageToBorderGap(state, index);
  out = {cell->left + gap, cell->top + gap, cell->right - gap, cell->bottom - gap - 1};
  return 1;
}

int CProperty::MaxImageWidth(const Rect& rect) const { return 2 * rect.Height(); }

bool CEditableProperty::GetItem(std::string& text, int) const { return GetValue(text); }

int CEditableProperty::ImageToBorderGap(std::uint32_t state, int index) const {
  if ((state & kCellInGrid) != 0) return kGridBorderGap;
  return index < 0 ? kCurrentEntryBorderGap : kBaseBorderGap;
}

int CEditableProperty::GetEditMask(std::string&) const { return 0; }
int CEditableProperty::IsDoubleClickToEdit() const { return 0; }
const char* CEditableProperty::GetComboString() { return nullptr; }
int CEditableProperty::TextToImageGap(std::uint32_t, int) const { return kDefaultTextGap; }

std::unique_ptr<COwnerCombo> CEditableProperty::CreateCellEditor(const Rect&, ParentWindow&,
                                                                 std::uint32_t, const char*, int) {
  return nullptr;
}

bool CEditableProperty::StartEdit(std::int32_t row) {
  editRow_ = row;
  if (!IsDirty()) {
    GetValue(savedText_);
    cancelled_ = false;
  }
  return true;
}

bool CEditableProperty::AfterEdit(const int* value, const char* text) {
  if (value != nullptr) {
    SetValue(static_cast<std::int32_t>(*value));
  } else if (text != nullptr) {
    SetValue(text);
  }
  fromMouse_ = false;
  editRow_ = -1;
  if (cancelled_ || IsDirty()) return false;
  std::string current;
  GetValue(current);
  const bool changed = current != savedText_;
  savedText_.clear();
  if (changed) SetDirty(true);
  return changed;
}

bool CEditableProperty::ValidateEdit(const std::string&) { return true; }
bool CEditableProperty::DoModal(ParentWindow*) { return false; }
bool CEditableProperty::DoEditing(ParentWindow* parent, Point*) { return DoModal(parent); }

int CEditableProperty::GetOwnerDrawRect(Rect& out, const Rect* cell, std::uint32_t state,
                                        int index) const {
  const int gap = ImageToBorderGap(state, index);
  out = {cell->left + gap, cell->top + gap, cell->right - gap, cell->bottom - gap};
  out.right = out.left + std::min(MaxImageWidth(out), cell->Width() / 3);
  return 1;
}

bool CBranchProperty::SetValue(std::int32_t) { return false; }
std::int32_t CBranchProperty::GetValue() const { return -1; }
enEditType CBranchProperty::GetEditType(int*) const { return kEditNone; }
std::uint32_t CBranchProperty::GetViewFlt() const {
  return kind_ != 0 ? kViewBranchOther : kViewBranchKind0;
}

CProperty* CBranchProperty::GetSubProp(std::int32_t* counter) const {
  CProperty* sub = CProperty::GetSubProp(nullptr);
  if (counter != nullptr && sub != nullptr) ++*counter;
  return sub;
}

bool CNonEditInPlaceProperty::SetValue(std::int32_t) { return false; }
std::int32_t CNonEditInPlaceProperty::GetValue() const { return -1; }
enEditType CNonEditInPlaceProperty::GetEditType(int*) const { return kEditNotInPlace; }

}  // namespace kavolt::controls
