#include "controls/owner_draw.h"

#include "controls/font_list.h"
#include "controls/localize.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(COwnerDrawListProperty, CListProperty);

namespace {

constexpr double kOwnerDrawnHeightFactor = 1.35;
constexpr int kPointsPerInch = 72;
// Character sets of the interface languages whose fonts need their own.
constexpr std::uint8_t kAnsiCharset = 0;
constexpr std::uint8_t kShiftJisCharset = 128;
// The selection field sits this much lower than a list entry.
constexpr int kSelectionFieldInset = 3;

// Rounds half away from zero, as the system's scaling does.
int MulDiv(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

std::uint8_t InterfaceCharset() {
  return InterfaceLanguage() == Language::Japanese ? kShiftJisCharset : kAnsiCharset;
}

}  // namespace

FontDescription EditorFont(const ParentWindow& parent, const char* faceName, int pointSize) {
  FontDescription font = parent.Font().value_or(FontDescription{});
  const std::string_view face = platform::ViewOf(faceName);
  if (!face.empty()) {
    font.charset = InterfaceCharset();
    font.faceName = CutFaceName(face);
  }
  if (pointSize != 0) {
    font.width = 0;
    font.height = -MulDiv(pointSize, parent.PixelsPerInchY(), kPointsPerInch);
  }
  return font;
}

enEditType COwnerDrawListProperty::GetEditType(int* word) const {
  if (word != nullptr && IsEditFromMouseDown()) *word = 1;
  return kEditByItem;
}

double COwnerDrawListProperty::GetCellHeightFactor() const { return kOwnerDrawnHeightFactor; }
enAlignment COwnerDrawListProperty::GetAlignment() const { return kAlignOwnerDrawn; }
ColorRef COwnerDrawListProperty::GetRGB(int) const { return 0; }

int COwnerDrawListProperty::DrawCell(CellCanvas& canvas, const Rect* cell, int index,
                                     std::uint32_t state) {
  Rect area;
  GetOwnerDrawRect(area, cell, state, index);
  const Point textAt{area.right + TextToImageGap(state, index), area.top};
  const bool selected = (state & kCellSelected) != 0;
  const ColorRef text =
      canvas.GetSystemColor(selected ? SystemColor::HighlightText : SystemColor::ButtonText);
  const ColorRef back =
      canvas.GetSystemColor(selected ? SystemColor::Highlight : SystemColor::Window);
  const CanvasState saved = canvas.SaveState();
  canvas.SetBrush(GetRGB(index));
  canvas.SetPen(text);
  canvas.SetTextColor(text);
  canvas.SetBackColor(back);
  DrawImageInCell(canvas, area, index, state);
  std::string label;
  if (GetItem(label, index)) canvas.TextOut(textAt, label, true);
  canvas.RestoreState(saved);
  return 1;
}

std::unique_ptr<COwnerCombo> COwnerDrawListProperty::CreateCellEditor(
    const Rect& cell, ParentWindow& parent, std::uint32_t id, const char* faceName, int pointSize) {
  auto editor = std::make_unique<COwnerCombo>(this);
  if (!editor->Create(parent, cell, id)) return nullptr;
  OnCreateCellEditor(cell, parent, *editor, faceName, pointSize);
  return editor;
}

void COwnerDrawListProperty::OnCreateCellEditor(const Rect& cell, ParentWindow& parent,
                                                COwnerCombo& editor, const char* faceName,
                                                int pointSize) {
  ComboWindow& window = *editor.Window();
  const int gap = ImageToBorderGap(kCellInList, 0);
  const int height = cell.Height();
  window.SetItemHeight(-1, height - 2 * gap - kSelectionFieldInset);
  window.SetItemHeight(0, height - 2 * gap);
  window.ResizeOnTop(cell.Width(), kDropListRows * height);
  // The list opens on the entry that the item holds, so that the keys move from there.
  const int entries = SetTextContents(window);
  const int current = GetIndex();
  window.SetCurrentSelection(current < entries ? current : -1);
  editor.SetFont(EditorFont(parent, faceName, pointSize));
  window.Show();
  int dropDown = 1;
  GetEditType(&dropDown);
  if (dropDown != 0) window.ShowDropDown();
  window.Focus();
}

int COwnerDrawListProperty::SetTextContents(ComboWindow& editor) const {
  std::string text;
  int count = 0;
  for (; count < static_cast<int>(GetSize()); ++count) {
    if (!GetItem(text, count)) break;
    editor.InsertString(count, text);
  }
  return count;
}

}  // namespace kavolt::controls
