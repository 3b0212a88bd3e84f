#include "controls/range_control.h"

#include <algorithm>
#include <limits>

#include "controls/dialogs.h"

namespace kavolt::controls {
namespace {

// The integers next to a value, kept within 32 bits, for ends read from any stored text.
int Before(int value) { return value > std::numeric_limits<int>::min() ? value - 1 : value; }
int After(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

}  // namespace

PROPCTRLS_DEFINE_CLASS(KRangeControl, CObject);
PROPCTRLS_DEFINE_CLASS(KRangeEditor, CObject);

void KRangeControl::Init(int minimum, int maximum, int fromValue, int toValue, int fromIsAuto,
                         int toIsAuto) {
  min = minimum;
  max = maximum;
  from = fromValue;
  to = toValue;
  fromAuto = fromIsAuto;
  toAuto = toIsAuto;
}

void KRangeControl::Get(int& fromValue, int& toValue, int& fromIsAuto, int& toIsAuto) const {
  fromValue = from;
  toValue = to;
  fromIsAuto = fromAuto;
  toIsAuto = toAuto;
}

void KRangeControl::UpdateControl() {
  if (windows_ == nullptr) return;
  windows_->SetSpin(RangeControlWindows::kFrom, min, Before(to), from);
  windows_->SetSpin(RangeControlWindows::kTo, After(from), max, to);
  windows_->EnableEdit(RangeControlWindows::kFrom, fromAuto == 0);
  windows_->EnableEdit(RangeControlWindows::kTo, toAuto == 0);
}

int KRangeControl::OnFromAutoChk() {
  if (windows_ != nullptr) windows_->EnableEdit(RangeControlWindows::kFrom, fromAuto == 0);
  if (fromAuto == 0) return 1;
  from = min;
  return 0;
}

int KRangeControl::OnToAutoChk() {
  if (windows_ != nullptr) windows_->EnableEdit(RangeControlWindows::kTo, toAuto == 0);
  if (toAuto == 0) return 1;
  to = max;
  return 0;
}

int KRangeControl::OnFromKillFocus() {
  const int oldFrom = from;
  const int oldTo = to;
  if (from >= to) from = std::max(Before(to), 0);
  if (from < min) from = min;
  // Raising "from" to the minimum can leave it above "to", which no range may be.
  if (from >= to && min < max) to = std::min(After(from), max);
  UpdateControl();
  return from != oldFrom || to != oldTo ? 0 : 1;
}

int KRangeControl::OnToKillFocus() {
  const int oldTo = to;
  if (from >= to) to = std::min(After(from), max);
  if (to > max) to = max;
  UpdateControl();
  return to != oldTo ? 0 : 1;
}

int KRangeEditor::DoDialog(int min, int max, int& from, int& to, int& fromAuto, int& toAuto,
                           ParentWindow* parent) {
  control_.Init(min, max, from, to, fromAuto, toAuto);
  Dialogs* dialogs = GetDialogs();
  if (dialogs == nullptr || !dialogs->RunRangeEditor(parent, *this)) return 0;
  control_.Get(from, to, fromAuto, toAuto);
  return 1;
}

}  // namespace kavolt::controls
