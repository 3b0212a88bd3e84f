#include "controls/owner_combo.h"

#include "controls/list_items.h"

namespace kavolt::controls {
namespace {

constexpr int kSelectionField = -1;
constexpr int kNoSelection = -1;
constexpr int kGapWithoutItem = 2;

}  // namespace

COwnerCombo::~COwnerCombo() = default;

bool COwnerCombo::Create(ParentWindow& parent, const Rect& cell, std::uint32_t id) {
  parent_ = &parent;
  window_ = parent.CreateComboWindow(*this, cell, id);
  return window_ != nullptr;
}

void COwnerCombo::SetFont(const FontDescription& font) {
  font_ = font;
  if (window_) window_->SetFont(font_);
}

void COwnerCombo::EndEdit() {
  if (closing_) return;
  closing_ = true;
  const int selection = window_ ? window_->CurrentSelection() : kNoSelection;
  if (auto* list = dynamic_cast<CListProperty*>(item_); list != nullptr && selection >= 0) {
    list->SetIndex(selection);
  } else if (item_ != nullptr && selection < 0) {
    item_->CancelEdit();
  }
  if (parent_ != nullptr) parent_->Post(GridMessage::EditEnded, item_, this);
}

void COwnerCombo::OnKillfocus() { EndEdit(); }
void COwnerCombo::OnSelChange() { EndEdit(); }
void COwnerCombo::OnComboCloseup() { EndEdit(); }

bool COwnerCombo::OnKeyDown(int key) {
  if (key != kEnter && key != kTab) return false;
  if (window_) window_->Hide();
  // Hiding takes the focus away, which ends the edit; where it does not, it ends here.
  EndEdit();
  if (key == kTab && parent_ != nullptr) parent_->Post(GridMessage::TabPressed, item_, this);
  return true;
}

void COwnerCombo::OnDestroy() { item_ = nullptr; }

std::optional<int> COwnerCombo::MeasureItem(int itemId, int textHeight) const {
  if (itemId == kSelectionField) return std::nullopt;
  return 2 * textHeight;
}

void COwnerCombo::DrawItem(CellCanvas& canvas, const Rect& rect, int itemId, bool selected) {
  const CanvasState saved = canvas.SaveState();
  std::uint32_t state = kCellInList;
  if (selected) {
    canvas.SetTextColor(canvas.GetSystemColor(SystemColor::HighlightText));
    canvas.SetBackColor(canvas.GetSystemColor(SystemColor::Highlight));
    canvas.FillRect(rect, canvas.GetSystemColor(SystemColor::Highlight));
    state |= kCellSelected;
  } else {
    canvas.FillRect(rect, canvas.State().backColor);
  }
  if (item_ != nullptr) item_->DrawCell(canvas, &rect, itemId, state);
  canvas.RestoreState(saved);
}

int COwnerCombo::ImageToBorderGap() const {
  return item_ != nullptr ? item_->ImageToBorderGap(kCellInList, 0) : kGapWithoutItem;
}

// An editor that goes without its window's end still gives the pictures back.
CImageCombo::~CImageCombo() {
  if (images_ != nullptr) *images_ = {};
}

void CImageCombo::OnDestroy() {
  if (images_ != nullptr) *images_ = {};
  images_ = nullptr;
  COwnerCombo::OnDestroy();
}

std::optional<int> CImageCombo::MeasureItem(int, int) const { return std::nullopt; }

}  // namespace kavolt::controls
