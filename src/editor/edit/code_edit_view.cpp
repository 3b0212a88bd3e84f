#include "editor/edit/code_edit_view.h"

#include <fmt/core.h>

#include <algorithm>

#include "editor/commands.h"
#include "editor/text/utf8.h"
#include "platform/code_page.h"

namespace kavolt::editor {

namespace {

constexpr char32_t kEnter = 13;
constexpr char32_t kFirstPrintable = 32;
constexpr int kDragScrollBand = 5;
constexpr std::string_view kLineBreak = "\r\n";

const std::vector<std::string>* activeDrag = nullptr;
bool activeDragIsUtf8 = true;  // whether the dragged bytes are UTF-8 or in the code page

// Only blanks and tabs make an indentation; a copied CR would split the new line.
bool IsIndentByte(char c) { return c == ' ' || c == '\t'; }

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

DropEffect EffectFor(KeyState keys) { return keys.control ? DropEffect::Copy : DropEffect::Move; }

}  // namespace

void CodeEditView::ResetView() {
  autoIndent_ = true;
  overwrite_ = false;
  TextViewCore::ResetView();
}

// --- Editing operations ---

void CodeEditView::Place(TextPos start, TextPos result, std::uint32_t placement) {
  if ((placement & kSetAnchor) != 0) SetExtensionAnchor(result);
  if ((placement & kSetSelection) != 0) {
    SetSelection((placement & kSelectInserted) != 0 ? start : result, result);
  }
  if ((placement & kPlaceCaret) != 0) PlaceCaret(result);
  if ((placement & kScrollIntoView) != 0) EnsureVisible(result);
}

bool CodeEditView::InsertAt(TextPos at, std::string_view text, Action action,
                            std::uint32_t placement) {
  return InsertSegmentsAt(at, SplitAtBreaks(text), action, placement);
}

bool CodeEditView::InsertSegmentsAt(TextPos at, const std::vector<std::string>& segments,
                                    Action action, std::uint32_t placement) {
  TextPos end = at;
  if ((placement & kPlacementOnly) == 0) {
    BufferView* sender = (placement & kNoSender) != 0 ? nullptr : this;
    if (buffer_ == nullptr ||
        !buffer_->InsertSegmentsWithUndo(sender, at, segments, &end, action)) {
      surface_.Beep();
      return false;
    }
  }
  Place(at, end, placement);
  return true;
}

bool CodeEditView::DeleteRangeAt(TextPos start, TextPos end, Action action,
                                 std::uint32_t placement) {
  if (buffer_ == nullptr || buffer_->IsRangeProtected(start.line, end.line)) {
    surface_.Beep();
    return false;
  }
  Place(start, start, placement);
  if ((placement & kPlacementOnly) != 0) return true;
  BufferView* sender = (placement & kNoSender) != 0 ? nullptr : this;
  if (!buffer_->DeleteTextWithUndo(sender, start, end, action)) {
    surface_.Beep();
    return false;
  }
  return true;
}

bool CodeEditView::DeleteSelection() {
  if (!HasSelection()) return false;
  const TextRange range = GetSelection();
  return DeleteRangeAt(range.start, range.end, Action::DeleteSelection, kPlaceCollapsed);
}

bool CodeEditView::ReplaceSelection(std::string_view text) {
  if (!HasSelection() || !DeleteSelection()) return false;
  return InsertAt(GetCaret(), text, Action::Replace, kPlaceSelected);
}

bool CodeEditView::EditRefused() {
  if (CanEdit()) return false;
  surface_.Beep();
  return true;
}

// --- Typing ---

void CodeEditView::OnCharacter(char32_t character) {
  if (mouseDown_) return;
  if (character == kEnter) {
    Enter();
    return;
  }
  if (character < kFirstPrintable) return;
  if (EditRefused()) return;
  std::optional<std::string> bytes;
  if (buffer_->IsUtf8()) {
    bytes = platform::ToUtf8(std::u32string(1, character));
  } else {
    bytes = platform::EncodeCharacter(character, platform::kSystemCodePage);
  }
  if (!bytes || bytes->empty()) {
    RefuseForCodePage(NameCharacter(character) + ", which was not typed");
    return;
  }
  TypeBytes(*bytes);
}

void CodeEditView::TypeBytes(const std::string& bytes) {
  const TextPos caret = GetCaret();
  if (!HasSelection()) {
    if (overwrite_ && caret.column < GetLineLength(caret.line)) {
      // The whole character under the caret goes, not one of its bytes.
      const TextPos next{NextCharacter(caret), caret.line};
      if (!DeleteRangeAt(caret, next, Action::Typing, 0)) return;
    }
  } else if (!DeleteSelection()) {
    return;
  }
  buffer_->BeginUndoGroup(bytes != " ");
  const TextPos at = HasSelection() ? GetSelection().start : GetCaret();
  InsertAt(at, bytes, Action::Typing, kPlaceCollapsed);
  buffer_->EndUndoGroup(this);
}

void CodeEditView::Enter() {
  const TextPos caret = GetCaret();
  if (overwrite_ && caret.line < GetLineCount() - 1) {
    MoveCaretTo({0, caret.line + 1});
    return;
  }
  if (buffer_ == nullptr) return;
  buffer_->BeginUndoGroup(false);
  if (CanEdit() && (!HasSelection() || DeleteSelection())) {
    InsertAt(GetCaret(), kLineBreak, Action::Typing, kPlaceCollapsed);
  } else if (!CanEdit()) {
    surface_.Beep();
  }
  buffer_->EndUndoGroup(this);
}

int CodeEditView::OnUndoStepEnd(Action action, std::string_view text) {
  if (!autoIndent_ || action != Action::Typing || overwrite_ || text != kLineBreak) return 0;
  const TextPos caret = GetCaret();
  if (caret.line == 0) return 1;
  const std::string_view above = GetLineText(caret.line - 1);
  std::size_t count = 0;
  while (count < above.size() && IsIndentByte(above[count])) ++count;
  if (count > 0) {
    InsertAt(caret, above.substr(0, count), Action::AutoIndent, kPlaceWithoutSender);
  }
  return 1;
}

// --- Commands ---

bool CodeEditView::SpansLines() const {
  const TextRange range = GetSelection();
  return HasSelection() && range.start.line != range.end.line;
}

void CodeEditView::DeleteForward() {
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  const TextPos caret = GetCaret();
  TextPos end{NextCharacter(caret), caret.line};
  if (caret.column >= GetLineLength(caret.line)) {
    if (caret.line >= GetLineCount() - 1) return;
    end = {0, caret.line + 1};
  }
  DeleteRangeAt(caret, end, Action::Delete, kPlaceCollapsed);
}

void CodeEditView::Backspace() {
  if (HasSelection()) {
    DeleteSelection();
    return;
  }
  const TextPos caret = GetCaret();
  if (caret == TextPos{}) {
    DeleteRangeAt(caret, caret, Action::Backspace, kOnlyPlace);
    return;
  }
  const TextPos start = caret.column > 0 ? TextPos{PreviousCharacter(caret), caret.line}
                                         : TextPos{GetLineLength(caret.line - 1), caret.line - 1};
  DeleteRangeAt(start, caret, Action::Backspace, kPlaceCollapsed);
}

// The selected lines as a block: a selection that ends at column 0 leaves its last line out,
// otherwise it is taken to the start of the next line. The block ends up selected.
CodeEditView::Block CodeEditView::SelectBlock() {
  const TextRange range = GetSelection();
  Block block{range.start.line, range.end.line};
  TextPos end = range.end;
  if (end.column == 0) {
    --block.last;
  } else if (end.line + 1 < GetLineCount()) {
    end = {0, end.line + 1};
  } else {
    end = {GetLineLength(end.line), end.line};
  }
  SetSelection({0, block.first}, end);
  PlaceCaret(end);
  SetExtensionAnchor({0, block.first});
  EnsureVisible(end);
  return block;
}

void CodeEditView::Tab() {
  const TextPos caret = GetCaret();
  if (SpansLines()) {
    buffer_->BeginUndoGroup(false);
    const Block block = SelectBlock();
    for (std::int32_t line = block.first; line <= block.last; ++line) {
      InsertAt({0, line}, "\t", Action::Indent, 0);
    }
    buffer_->EndUndoGroup(this);
    return;
  }
  if (overwrite_ && caret.column < GetLineLength(caret.line)) {
    const std::string_view text = GetLineText(caret.line);
    const int steps = GetTabSize() - DisplayColumn(caret) % GetTabSize();
    TextPos p = caret;
    for (int i = 0; i < steps && p.column < static_cast<std::int32_t>(text.size()); ++i) {
      const bool tab = text[p.column] == '\t';
      p.column = NextCharacter(p);
      if (tab) break;
    }
    MoveCaretTo(p);
    return;
  }
  buffer_->BeginUndoGroup(false);
  if (!HasSelection() || DeleteSelection()) {
    InsertAt(GetCaret(), "\t", Action::Typing, kPlaceCollapsed);
  }
  buffer_->EndUndoGroup(this);
}

void CodeEditView::BackTab() {
  if (SpansLines()) {
    buffer_->BeginUndoGroup(false);
    const Block block = SelectBlock();
    for (std::int32_t line = block.first; line <= block.last; ++line) {
      const std::string_view text = GetLineText(line);
      std::int32_t count = 0;
      while (count < GetTabSize() && count < static_cast<std::int32_t>(text.size()) &&
             text[count] == ' ') {
        ++count;
      }
      if (count < GetTabSize() && count < static_cast<std::int32_t>(text.size()) &&
          text[count] == '\t') {
        ++count;
      }
      if (count > 0) DeleteRangeAt({0, line}, {count, line}, Action::Indent, 0);
    }
    buffer_->EndUndoGroup(this);
    return;
  }
  const TextPos caret = GetCaret();
  const int cell = DisplayColumn(caret);
  if (cell == 0) return;
  const int target = (cell - 1) / GetTabSize() * GetTabSize();
  TextPos p{0, caret.line};
  while (p.column < caret.column && DisplayColumn(p) < target) p.column = NextCharacter(p);
  MoveCaretTo(p);
}

void CodeEditView::Cut() {
  if (!HasSelection()) return;
  const TextRange range = GetSelection();
  // The text goes only once the clipboard holds it.
  if (!PutTextOnClipboard(buffer_->GetText(range.start, range.end))) {
    surface_.Beep();
    return;
  }
  DeleteRangeAt(range.start, range.end, Action::Cut, kPlaceCollapsed);
}

void CodeEditView::Paste() {
  buffer_->BeginUndoGroup(false);
  if (!HasSelection() || DeleteSelection()) {
    if (const std::optional<std::string> text = GetClipboardText(); text && !text->empty()) {
      InsertAt(GetCaret(), *text, Action::Paste, kPlaceCollapsed);
    }
  }
  buffer_->EndUndoGroup(this);
}

void CodeEditView::UndoOrRedo(bool redo) {
  if (buffer_ == nullptr || !(redo ? buffer_->CanRedo() : buffer_->CanUndo())) return;
  TextPos position = GetCaret();
  if (redo ? buffer_->Redo(&position) : buffer_->Undo(&position)) {
    MoveCaretTo(position);
  } else {
    surface_.Beep();
  }
}

std::string CodeEditView::IndicatorText(int id) const {
  switch (id) {
    case kPositionIndicator:
      return PositionIndicatorText();
    case kLineEndIndicator:
      return LineEndIndicatorText();
    case kOverwriteIndicator:
      return overwrite_ ? "OVR" : "";
    case kReadOnlyIndicator:
      return buffer_ != nullptr && buffer_->IsReadOnly() ? "READ" : "";
    default:
      return {};
  }
}

bool CodeEditView::OnKey(KeyChord chord) {
  if (const std::optional<int> command = CommandForKey(chord)) {
    OnCommand(*command);
    return true;
  }
  if (chord.key != Key::Enter || chord.control) return false;
  OnCharacter(U'\r');
  return true;
}

bool CodeEditView::OnCommand(int id) {
  switch (id) {
    case kOverwriteCommand:
      overwrite_ = !overwrite_;
      return true;
    case kUndo:
    case kRedo:
      if (!EditRefused()) UndoOrRedo(id == kRedo);
      return true;
    case kDeleteCommand:
    case kBackspaceCommand:
    case kTabCommand:
    case kBackTabCommand:
    case kCut:
    case kPaste:
      break;
    default:
      return TextViewCore::OnCommand(id);
  }
  if (EditRefused()) return true;
  switch (id) {
    case kDeleteCommand:
      DeleteForward();
      break;
    case kBackspaceCommand:
      Backspace();
      break;
    case kTabCommand:
      Tab();
      break;
    case kBackTabCommand:
      BackTab();
      break;
    case kCut:
      Cut();
      break;
    default:
      Paste();
      break;
  }
  return true;
}

bool CodeEditView::IsCommandEnabled(int id) const {
  const TextRange range = GetSelection();
  const bool unprotected =
      buffer_ != nullptr && !buffer_->IsRangeProtected(range.start.line, range.end.line);
  switch (id) {
    case kDeleteCommand:
    case kBackspaceCommand:
    case kTabCommand:
    case kBackTabCommand:
      return unprotected;
    case kCut:
      return HasSelection() && unprotected;
    case kPaste:
      return unprotected && CanPaste();
    case kUndo:
      return buffer_ != nullptr && buffer_->CanUndo();
    case kRedo:
      return buffer_ != nullptr && buffer_->CanRedo();
    case kOverwriteIndicator:
      return overwrite_;
    case kReadOnlyIndicator:
      return buffer_ != nullptr && buffer_->IsReadOnly();
    default:
      return TextViewCore::IsCommandEnabled(id);
  }
}

// The Edit menu's text for undo or redo: the name of the step that the command would take back
// or do again, or that there is none.
std::string CodeEditView::UndoMenuText(bool redo) const {
  std::string name;
  if (redo) {
    if (buffer_ == nullptr || !buffer_->CanRedo()) return "Can't &Redo";
    buffer_->GetRedoName(name);
    return fmt::format("&Redo {}", name);
  }
  if (buffer_ == nullptr || !buffer_->CanUndo()) return "Can't &Undo";
  buffer_->GetUndoName(name);
  return fmt::format("&Undo {}", name);
}

// --- Drops ---

const std::vector<std::string>* CodeEditView::ActiveDrag() { return activeDrag; }

DropEffect CodeEditView::OfferDrag(std::string_view text) {
  const std::optional<TextRange>& range = buffer_->DragRange();
  std::vector<std::string> segments;
  if (range) segments = buffer_->GetSegments(range->start, range->end);
  activeDrag = &segments;
  activeDragIsUtf8 = buffer_->IsUtf8();
  const DropEffect effect = surface_.RunDrag(ToOutsideText(text), true);
  activeDrag = nullptr;
  return effect;
}

void CodeEditView::OnDragDone(DropEffect effect) {
  const std::optional<TextRange> range = buffer_->DragRange();
  if (effect == DropEffect::Move && range && !range->IsEmpty()) {
    DeleteRangeAt(range->start, range->end, Action::DragDrop, 0);
  }
}

void CodeEditView::ShowDropCaret(Point point) {
  if (!dropCaretShown_) {
    HideCaretTemporarily();
    savedCaret_ = GetCaret();
    dropCaretShown_ = true;
  }
  const TextPos at = PointToPosition(point, true);
  CaretShape shape;
  if (DisplayColumn(at) >= FirstColumn()) {
    const Point where = PositionToPoint(at);
    shape = {true, where.x, where.y, 2, LineHeight(), true};
  }
  surface_.SetCaret(shape);
}

void CodeEditView::HideDropCaret() {
  if (!dropCaretShown_) return;
  dropCaretShown_ = false;
  PlaceCaret(savedCaret_);
  ShowCaretAgain();
}

DropEffect CodeEditView::OnDragEnter(Point point, bool hasText, KeyState keys) {
  if (!hasText) {
    HideDropCaret();
    return DropEffect::None;
  }
  ShowDropCaret(point);
  return EffectFor(keys);
}

DropEffect CodeEditView::OnDragOver(Point point, bool hasText, KeyState keys) {
  if (CanEdit() && hasText) {
    FollowDragScroll(point, keys);
    ShowDropCaret(point);
    return EffectFor(keys);
  }
  StopDragScroll();
  if (!CanEdit()) surface_.Beep();
  HideDropCaret();
  return DropEffect::None;
}

void CodeEditView::OnDragLeave() {
  StopDragScroll();
  HideDropCaret();
}

DropEffect CodeEditView::OnDragScroll(Point point, KeyState keys) {
  const DragScrollEdges edges = DragScrollEdgesAt(point);
  if (edges.top) OnCommand(kScrollLineUp);
  if (edges.bottom) OnCommand(kScrollLineDown);
  if (edges.left && FirstColumn() > 0) ScrollToColumn(FirstColumn() - 1);
  if (edges.right) ScrollToColumn(FirstColumn() + 1);
  ShowDropCaret(point);
  return EffectFor(keys);
}

CodeEditView::DragScrollEdges CodeEditView::DragScrollEdgesAt(Point point) {
  const ClientSize client = surface_.GetClientSize();
  return {.top = point.y < kDragScrollBand,
          .bottom = point.y >= client.height - kDragScrollBand,
          .left = point.x < MarginWidth() + kDragScrollBand,
          .right = point.x >= client.width - kDragScrollBand};
}

// The timer starts as the drop reaches the band and keeps its beat while the drop moves within
// it; the first scroll comes a beat later, so that a drop passing over the edge scrolls nothing.
void CodeEditView::FollowDragScroll(Point point, KeyState keys) {
  if (!DragScrollEdgesAt(point).Any()) {
    StopDragScroll();
    return;
  }
  if (!heldDrop_) surface_.StartTimer(kDragScrollTimer, kAutoScrollPeriodMs);
  heldDrop_ = HeldDrop{point, keys};
}

void CodeEditView::StopDragScroll() {
  if (!heldDrop_) return;
  heldDrop_.reset();
  surface_.StopTimer(kDragScrollTimer);
}

void CodeEditView::OnTimer(int id) {
  if (id != kDragScrollTimer) {
    TextViewCore::OnTimer(id);
    return;
  }
  if (heldDrop_) OnDragScroll(heldDrop_->point, heldDrop_->keys);
}

DropEffect CodeEditView::OnDrop(Point point, const std::optional<DropText>& data, KeyState keys) {
  StopDragScroll();
  HideDropCaret();
  if (!CanEdit() || !data) {
    surface_.Beep();
    return DropEffect::None;
  }
  const TextPos at = PointToPosition(point, false);
  // A drop into the text being dragged, from whichever pane of the buffer, moves nothing.
  const std::optional<TextRange>& dragged = buffer_->DragRange();
  if (dragged && dragged->Contains(at)) {
    MoveCaretTo(at);
    return DropEffect::None;
  }
  bool inserted;
  // A drag between texts of one encoding keeps its bytes; between two, it goes as characters.
  if (data->fromEditor && activeDrag != nullptr && activeDragIsUtf8 == buffer_->IsUtf8()) {
    inserted = InsertSegmentsAt(at, *activeDrag, Action::DragDrop, kPlaceSelected);
  } else if (const std::optional<std::string> bytes = FromOutsideText(data->text)) {
    inserted = InsertAt(at, *bytes, Action::DragDrop, kPlaceSelected);
  } else {
    RefuseForCodePage("a character of the dragged text, which was not dropped");
    inserted = false;
  }
  return inserted ? EffectFor(keys) : DropEffect::None;
}

// --- The replace dialog's selection ---

int CodeEditView::OnBufferChanged(BufferView* sender, const EditHint* hint, int code, int line) {
  const int answer = TextViewCore::OnBufferChanged(sender, hint, code, line);
  if ((code & kHintReset) != 0 && onReset_) onReset_(*this);
  if (replaceSelection_ && hint != nullptr) {
    replaceSelection_ = TextRange{hint->AdjustPosition(replaceSelection_->start),
                                  hint->AdjustPosition(replaceSelection_->end)};
  }
  return answer;
}

void CodeEditView::EndReplaceSelection() {
  if (!replaceSelection_) return;
  const TextRange range = *replaceSelection_;
  replaceSelection_.reset();
  SetExtensionAnchor(range.start);
  PlaceCaret(range.end);
  SetSelection(range.start, range.end);
}

// --- Indentation helpers ---

int CodeEditView::GetIndent(std::int32_t line, std::string& indent) const {
  const std::string_view text = GetLineText(line);
  std::size_t count = 0;
  while (count < text.size() && IsIndentByte(text[count])) ++count;
  indent = std::string(text.substr(0, count));
  return static_cast<int>(count);
}

TextPos CodeEditView::IndentLike(int mode, std::int32_t referenceLine) {
  const TextPos caret = GetCaret();
  if (buffer_ == nullptr || buffer_->IsProtected(caret.line)) return caret;
  std::string indent;
  GetIndent(referenceLine, indent);
  if (mode == 0 && indent.empty()) return caret;
  if (mode == 1) indent += '\t';
  DeleteLeadingBlanks(caret.line);
  TextPos end{0, caret.line};
  buffer_->InsertTextWithUndo(nullptr, {0, caret.line}, indent, &end, Action::AutoIndent);
  return end;
}

bool CodeEditView::IsBlankLine(std::int32_t line) const {
  const std::string_view text = GetLineText(line);
  return std::all_of(text.begin(), text.end(), IsBlankByte);
}

std::int32_t CodeEditView::FirstNonBlank(std::int32_t line) const {
  const std::string_view text = GetLineText(line);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsBlankByte(text[i])) return static_cast<std::int32_t>(i);
  }
  return 0;
}

int CodeEditView::DeleteLeadingBlanks(std::int32_t line) {
  std::string indent;
  const int count = GetIndent(line, indent);
  if (count == 0 || buffer_ == nullptr) return 0;
  return buffer_->DeleteTextWithUndo(nullptr, {0, line}, {count, line}, Action::DeleteSelection)
             ? count
             : 0;
}

std::string CodeEditView::GetFirstToken(std::int32_t line) const {
  const std::string_view text = GetLineText(line);
  std::size_t start = 0;
  while (start < text.size() && IsBlankByte(text[start])) ++start;
  if (start < text.size() && std::string_view("#[{}").find(text[start]) != std::string_view::npos) {
    return std::string(1, text[start]);
  }
  std::size_t end = start;
  while (end < text.size() && IsLetter(text[end])) ++end;
  return std::string(text.substr(start, end - start));
}

bool CodeEditView::CaretLineStartsWith(std::string_view token) const {
  return GetFirstToken(GetCaret().line) == token;
}

char CodeEditView::GetLastCodeChar(std::int32_t line) const {
  std::string_view text = GetLineText(line);
  if (const std::size_t comment = text.find("//"); comment != std::string_view::npos) {
    text = text.substr(0, comment);
  }
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0;
  const char last = text.back();
  return std::string_view(":;]{").find(last) != std::string_view::npos ? last : 0;
}

}  // namespace kavolt::editor
