#include "editor/view/text_view_core.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "editor/commands.h"
#include "editor/view/find_support.h"

namespace kavolt::editor {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         c >= 0x80;
}

}  // namespace

std::string ToOutsideBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string FromOutsideBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// --- Pane groups ---

void PaneGroup::Add(TextViewCore* view, int row, int column) {
  panes_.push_back({view, row, column});
}

void PaneGroup::Remove(TextViewCore* view) {
  std::erase_if(panes_, [view](const Pane& pane) { return pane.view == view; });
}

void PaneGroup::Follow(const TextViewCore& leader, bool vertical) const {
  const auto self = std::find_if(panes_.begin(), panes_.end(),
                                 [&](const Pane& pane) { return pane.view == &leader; });
  if (self == panes_.end()) return;
  for (const Pane& pane : panes_) {
    if (pane.view == &leader) continue;
    if (vertical ? pane.row == self->row : pane.column == self->column) {
      pane.view->FollowPane(leader, vertical);
    }
  }
}

// --- Binding and settings ---

TextViewCore::TextViewCore(Surface& surface)
    : surface_(surface), layout_(surface, lines_), find_(std::make_unique<FindSupport>(*this)) {}

TextViewCore::~TextViewCore() {
  if (buffer_ != nullptr) buffer_->RemoveView(this);
  if (panes_ != nullptr) panes_->Remove(this);
}

void TextViewCore::AttachBuffer(TextBuffer* buffer) {
  if (buffer_ != nullptr) buffer_->RemoveView(this);
  buffer_ = buffer;
  lines_.SetBuffer(buffer_);
  if (buffer_ != nullptr) buffer_->AddView(this);
  ResetView();
  UpdateScrollBars();
}

void TextViewCore::SetPaneGroup(PaneGroup* group, int row, int column) {
  if (panes_ != nullptr) panes_->Remove(this);
  panes_ = group;
  if (panes_ == nullptr) return;
  // A lower pane takes the columns of the top one of its column, a later pane the lines of the
  // first one of its row.
  for (const auto& pane : panes_->panes_) {
    if (row > 0 && pane.row == 0 && pane.column == column) firstColumn_ = pane.view->firstColumn_;
    if (column > 0 && pane.column == 0 && pane.row == row) firstLine_ = pane.view->firstLine_;
  }
  panes_->Add(this, row, column);
}

void TextViewCore::ResetView() {
  firstLine_ = firstColumn_ = 0;
  layout_.Reset();
  desiredColumn_ = -1;
  states_.Forget();
  if (!IsPrinting()) {
    caret_ = anchor_ = active_ = extensionAnchor_ = {};
  }
  keepSelection_ = false;
  ResetSearch();
  if (focus_) UpdateCaret();
}

void TextViewCore::ResetSearch() { find_->Forget(); }

void TextViewCore::SetTabSize(int size) {
  if (!layout_.SetTabSize(size)) return;
  UpdateScrollBars();
  surface_.InvalidateAll();
  UpdateCaret();
}

void TextViewCore::FontChanged() {
  layout_.ForgetCells();
  desiredColumn_ = -1;
  UpdateScrollBars();
  UpdateCaret();
  surface_.InvalidateAll();
}

void TextViewCore::SetOptionColour(OptionColour which, std::uint32_t colour) {
  if (palette_.Set(which, colour)) surface_.InvalidateAll();
}

std::uint32_t TextViewCore::GetOptionColour(OptionColour which) const {
  return palette_.Get(which);
}

void TextViewCore::SetShowWhitespace(bool on) {
  if (showWhitespace_ == on) return;
  showWhitespace_ = on;
  surface_.InvalidateAll();
}

void TextViewCore::SetMargin(bool on) {
  if (layout_.HasMargin() == on) return;
  layout_.SetMargin(on);
  surface_.InvalidateAll();
}

void TextViewCore::SetScanner(const Scanner* scanner) {
  scanner_ = scanner;
  states_.Forget();
  surface_.InvalidateAll();
}

void TextViewCore::EnableColoring(bool on) {
  coloring_ = on;
  states_.Forget();
  surface_.InvalidateAll();
}

// --- Painting ---

std::string TextViewCore::ExpandTabs(std::int32_t line, std::int32_t start,
                                     std::int32_t end) const {
  if (start >= end) return {};
  CellSpan span{DisplayColumn({start, line}), 0, 0};
  return layout_.ExpandCells(line, start, end, span, showWhitespace_);
}

std::uint32_t TextViewCore::GetLineStartState(std::int32_t line) {
  if (line < 0 || !IsColoringEnabled()) return 0;
  line = std::min(line, GetLineCount() - 1);
  states_.ScanThrough(line, *scanner_, lines_);
  return states_.EndState(line);
}

PaintState TextViewCore::PrepareToPaint(int lastRow) {
  layout_.Measure();
  layout_.MeasureWidths();
  const bool colouring = IsColoringEnabled();
  // A painted line starts in the state that the line above it ends in.
  if (colouring) GetLineStartState(std::min(firstLine_ + lastRow, GetLineCount()) - 1);
  return {.origin = Origin(),
          .selection = GetSelection(),
          .showSelection = focus_ || keepSelection_,
          .showWhitespace = showWhitespace_,
          .scanner = colouring ? scanner_ : nullptr,
          .clientWidth = surface_.GetClientSize().width};
}

DisplayList TextViewCore::Paint(int firstRow, int lastRow) {
  const PaintState state = PrepareToPaint(lastRow);
  return TextPainter(lines_, layout_, states_, palette_, state).Paint(firstRow, lastRow);
}

DisplayRow TextViewCore::PaintRow(int row) {
  const PaintState state = PrepareToPaint(row);
  return TextPainter(lines_, layout_, states_, palette_, state).PaintRow(row);
}

void TextViewCore::Invalidate(std::int32_t line, std::int32_t lastLine) {
  if (lastLine >= 0 && lastLine < firstLine_) return;
  surface_.InvalidateRows(std::max(line - firstLine_, 0),
                          lastLine < 0 ? -1 : lastLine - firstLine_);
}

// --- Scrolling ---

void TextViewCore::UpdateScrollBars() {
  const int lines = GetLineCount();
  const int visible = VisibleLines();
  if (lines <= visible && firstLine_ != 0) {
    firstLine_ = 0;
    surface_.InvalidateAll();
    UpdateCaret();
  }
  surface_.SetScrollBar(ScrollBar::Vertical, {lines - 1, visible, firstLine_, lines > visible});
  const int widest = GetWidestLine();
  const int columns = VisibleColumns();
  if (widest <= columns && firstColumn_ != 0) {
    firstColumn_ = 0;
    surface_.InvalidateAll();
    UpdateCaret();
  }
  surface_.SetScrollBar(ScrollBar::Horizontal,
                        {std::max(widest - 1, 0), columns, firstColumn_, widest > columns});
}

void TextViewCore::ScrollToLine(std::int32_t line) {
  if (line == firstLine_) return;
  const std::int32_t old = firstLine_;
  firstLine_ = line;
  surface_.ScrollPixels(0, (old - line) * LineHeight(), false);
  surface_.SetScrollBar(ScrollBar::Vertical, {GetLineCount() - 1, VisibleLines(), firstLine_,
                                              GetLineCount() > VisibleLines()});
}

void TextViewCore::ScrollToColumn(std::int32_t column) {
  if (column == firstColumn_) return;
  const std::int32_t old = firstColumn_;
  firstColumn_ = column;
  surface_.ScrollPixels((old - column) * CharWidth(), 0, true);
  const int widest = GetWidestLine();
  surface_.SetScrollBar(ScrollBar::Horizontal, {std::max(widest - 1, 0), VisibleColumns(),
                                                firstColumn_, widest > VisibleColumns()});
}

namespace {

// The first line (or column) that a scroll bar's code asks for, of `extent` lines (or columns)
// with `page` of them in view; none for a code that does not scroll.
std::optional<std::int32_t> ScrollTarget(int code, int track, std::int32_t first, int page,
                                         std::int32_t extent) {
  std::int32_t target = first;
  switch (code) {
    case kLineUpCode:
      --target;
      break;
    case kLineDownCode:
      ++target;
      break;
    case kPageUpCode:
      target -= page - 1;
      break;
    case kPageDownCode:
      target += page - 1;
      break;
    case kTopCode:
      target = 0;
      break;
    case kBottomCode:
      target = extent - page + 1;
      break;
    case kThumbPosition:
    case kThumbTrack:
      target = track;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(target, 0, std::max(extent - 1, 0));
}

}  // namespace

void TextViewCore::OnVerticalScroll(int code, int track) {
  const int page = VisibleLines();
  const auto line = ScrollTarget(code, track, firstLine_, page, GetLineCount());
  if (!line) return;
  ScrollToLine(*line);
  SyncPanes(true);
  UpdateCaret();
}

void TextViewCore::OnHorizontalScroll(int code, int track) {
  const int page = VisibleColumns();
  const auto column = ScrollTarget(code, track, firstColumn_, page, GetWidestLine());
  if (!column) return;
  ScrollToColumn(*column);
  SyncPanes(false);
  UpdateCaret();
}

void TextViewCore::OnWheel(int delta) {
  ScrollToLine(std::clamp(firstLine_ - delta / kWheelUnitsPerLine, 0, GetLineCount() - 1));
  SyncPanes(true);
  UpdateCaret();
}

void TextViewCore::EnsureVisible(TextPos position) {
  const int visible = VisibleLines();
  std::int32_t line = firstLine_;
  if (position.line >= firstLine_ + visible) line = position.line - visible + 1;
  if (position.line < firstLine_) line = position.line;
  line = std::clamp(line, 0, GetLineCount() - 1);
  if (line != firstLine_) {
    ScrollToLine(line);
    SyncPanes(true);
  }
  const int cell = DisplayColumn(position);
  const int columns = VisibleColumns();
  std::int32_t column = firstColumn_;
  if (cell > firstColumn_ + columns) column = cell - columns;
  if (cell < firstColumn_) column = cell;
  column = std::clamp(column, 0, std::max(GetWidestLine(), 0));
  if (column != firstColumn_) {
    ScrollToColumn(column);
    UpdateCaret();
    SyncPanes(false);
  }
}

void TextViewCore::OnResize() {
  layout_.ForgetClient();
  UpdateScrollBars();
}

void TextViewCore::SyncPanes(bool vertical) {
  if (panes_ != nullptr) panes_->Follow(*this, vertical);
}

void TextViewCore::FollowPane(const TextViewCore& other, bool vertical) {
  if (vertical && other.firstLine_ != firstLine_) ScrollToLine(other.firstLine_);
  if (!vertical && other.firstColumn_ != firstColumn_) ScrollToColumn(other.firstColumn_);
  UpdateCaret();
}

// --- Caret and selection ---

TextPos TextViewCore::ClampPosition(TextPos p) const {
  p.line = std::clamp(p.line, 0, GetLineCount() - 1);
  p.column = std::clamp(p.column, 0, GetLineLength(p.line));
  return p;
}

void TextViewCore::PlaceCaret(TextPos position) {
  caret_ = ClampPosition(position);
  desiredColumn_ = DisplayColumn(position);
  UpdateCaret();
}

TextRange TextViewCore::GetSelection() const {
  return anchor_ <= active_ ? TextRange{anchor_, active_} : TextRange{active_, anchor_};
}

void TextViewCore::SetSelection(TextPos anchor, TextPos active) {
  anchor = ClampPosition(anchor);
  active = ClampPosition(active);
  if (IsTrailByte(active.line, active.column)) active.column = NextCharacter(active);
  const TextRange before = GetSelection();
  const TextRange after = anchor <= active ? TextRange{anchor, active} : TextRange{active, anchor};
  if (before != after) {
    // Repaint the lines whose highlighting changes: those between the old and the new ends.
    const std::int32_t first = std::min(before.IsEmpty() ? after.start.line : before.start.line,
                                        after.IsEmpty() ? before.start.line : after.start.line);
    const std::int32_t last = std::max(before.end.line, after.end.line);
    if (!before.IsEmpty() || !after.IsEmpty()) Invalidate(first, last);
  }
  anchor_ = anchor;
  active_ = active;
}

void TextViewCore::UpdateCaret() {
  CaretShape shape;
  if (focus_ && !caretHidden_ && DisplayColumn(caret_) >= firstColumn_) {
    TextPos at = caret_;
    if (IsTrailByte(at.line, at.column)) at.column = NextCharacter(at);
    const Point point = PositionToPoint(at);
    shape = {true, point.x, point.y, 2, LineHeight(), false};
  }
  surface_.SetCaret(shape);
}

void TextViewCore::HideCaretTemporarily() {
  caretHidden_ = true;
  UpdateCaret();
}

void TextViewCore::ShowCaretAgain() {
  caretHidden_ = false;
  UpdateCaret();
}

bool TextViewCore::IsWordByte(std::int32_t line, std::int32_t column) const {
  const std::string_view text = GetLineText(line);
  return column >= 0 && column < static_cast<std::int32_t>(text.size()) &&
         IsWordChar(static_cast<unsigned char>(text[column]));
}

TextPos TextViewCore::GetWordStart(TextPos p) const {
  while (p.column > 0 && IsWordByte(p.line, p.column - 1)) --p.column;
  return p;
}

TextPos TextViewCore::GetWordEnd(TextPos p) const {
  while (IsWordByte(p.line, p.column)) ++p.column;
  return p;
}

void TextViewCore::SelectAll() {
  const TextPos end{GetLineLength(GetLineCount() - 1), GetLineCount() - 1};
  caret_ = end;
  extensionAnchor_ = {};
  SetSelection({}, end);
  UpdateCaret();
}

void TextViewCore::MoveCaretTo(TextPos position) {
  position = ClampPosition(position);
  PlaceCaret(position);
  extensionAnchor_ = position;
  SetSelection(position, position);
  EnsureVisible(position);
}

void TextViewCore::FinishMove(bool extend, bool keepDesired) {
  if (!keepDesired) desiredColumn_ = DisplayColumn(caret_);
  EnsureVisible(caret_);
  UpdateCaret();
  if (!extend) extensionAnchor_ = caret_;
  SetSelection(extensionAnchor_, caret_);
}

void TextViewCore::MoveCharLeft(bool extend) {
  if (HasSelection() && !extend) {
    caret_ = GetSelection().start;
  } else if (caret_.column > 0) {
    caret_.column = PreviousCharacter(caret_);
  } else if (caret_.line > 0) {
    --caret_.line;
    caret_.column = GetLineLength(caret_.line);
  }
  FinishMove(extend, false);
}

void TextViewCore::MoveCharRight(bool extend) {
  if (HasSelection() && !extend) {
    caret_ = GetSelection().end;
  } else if (caret_.column >= GetLineLength(caret_.line) && caret_.line < GetLineCount() - 1) {
    caret_ = {0, caret_.line + 1};
  } else {
    caret_.column = NextCharacter(caret_);
  }
  FinishMove(extend, false);
}

void TextViewCore::MoveWordLeft(bool extend) {
  if (HasSelection() && !extend) {
    MoveCharLeft(false);
    return;
  }
  TextPos p = caret_;
  if (p.column == 0) {
    if (p.line == 0) return;
    p = {GetLineLength(p.line - 1), p.line - 1};
  }
  const std::string_view text = GetLineText(p.line);
  while (p.column > 0 && IsBlank(text[p.column - 1])) --p.column;
  if (p.column > 0 && IsWordByte(p.line, p.column - 1)) {
    p = GetWordStart(p);
  } else {
    while (p.column > 0 && !IsWordByte(p.line, p.column - 1) && !IsBlank(text[p.column - 1])) {
      --p.column;
    }
  }
  caret_ = p;
  FinishMove(extend, false);
}

void TextViewCore::MoveWordRight(bool extend) {
  if (HasSelection() && !extend) {
    MoveCharRight(false);
    return;
  }
  TextPos p = caret_;
  if (p.column >= GetLineLength(p.line)) {
    if (p.line >= GetLineCount() - 1) return;
    p = {0, p.line + 1};
    if (GetLineLength(p.line) == 0) {
      if (p.line < GetLineCount() - 1) p = {0, p.line + 1};
      caret_ = p;
      FinishMove(extend, false);
      return;
    }
  }
  const std::string_view text = GetLineText(p.line);
  const auto length = static_cast<std::int32_t>(text.size());
  if (IsWordByte(p.line, p.column)) {
    p = GetWordEnd(p);
  } else {
    while (p.column < length && !IsWordByte(p.line, p.column) && !IsBlank(text[p.column])) {
      ++p.column;
    }
  }
  while (p.column < length && IsBlank(text[p.column])) ++p.column;
  caret_ = p;
  FinishMove(extend, false);
}

void TextViewCore::MoveLine(bool down, bool extend) {
  if (HasSelection() && !extend) caret_ = down ? GetSelection().end : GetSelection().start;
  const bool atEdge = down ? caret_.line >= GetLineCount() - 1 : caret_.line == 0;
  if (!atEdge) {
    if (desiredColumn_ < 0) desiredColumn_ = DisplayColumn(caret_);
    caret_.line += down ? 1 : -1;
    caret_.column = std::min(layout_.ByteColumnForDisplay(caret_.line, desiredColumn_),
                             GetLineLength(caret_.line));
    while (caret_.column > 0 && IsTrailByte(caret_.line, caret_.column)) --caret_.column;
  }
  FinishMove(extend, true);
}

void TextViewCore::MovePage(bool down, bool extend) {
  const int visible = VisibleLines();
  const std::int32_t top = down ? std::min(firstLine_ + visible - 1, GetLineCount() - 1)
                                : std::max(0, firstLine_ - visible + 1);
  if (top != firstLine_) {
    ScrollToLine(top);
    SyncPanes(true);
  }
  const std::int32_t step = std::max(visible - 1, 0);
  caret_.line =
      down ? std::min(caret_.line + step, GetLineCount() - 1) : std::max(caret_.line - step, 0);
  caret_.column = std::min(caret_.column, GetLineLength(caret_.line));
  while (caret_.column > 0 && IsTrailByte(caret_.line, caret_.column)) --caret_.column;
  FinishMove(extend, false);
}

void TextViewCore::MoveLineStart(bool extend) {
  const std::string_view text = GetLineText(caret_.line);
  std::int32_t first = 0;
  while (first < static_cast<std::int32_t>(text.size()) && IsBlank(text[first])) ++first;
  const bool blank = first == static_cast<std::int32_t>(text.size());
  caret_.column = blank || caret_.column == first ? 0 : first;
  FinishMove(extend, false);
}

bool TextViewCore::Navigate(int id) {
  const bool extend = (id & 1) != 0;
  switch (id & ~1) {
    case kCharLeft:
      MoveCharLeft(extend);
      return true;
    case kCharRight:
      MoveCharRight(extend);
      return true;
    case kWordLeft:
      MoveWordLeft(extend);
      return true;
    case kWordRight:
      MoveWordRight(extend);
      return true;
    case kLineUp:
      MoveLine(false, extend);
      return true;
    case kLineDown:
      MoveLine(true, extend);
      return true;
    case kPageUp:
      MovePage(false, extend);
      return true;
    case kPageDown:
      MovePage(true, extend);
      return true;
    case kLineEndCommand:
      caret_.column = GetLineLength(caret_.line);
      FinishMove(extend, false);
      return true;
    case kLineStart:
      MoveLineStart(extend);
      return true;
    case kTextStart:
      caret_ = {};
      FinishMove(extend, false);
      return true;
    case kTextEnd:
      caret_ = {GetLineLength(GetLineCount() - 1), GetLineCount() - 1};
      FinishMove(extend, false);
      return true;
    default:
      return false;
  }
}

bool TextViewCore::OnCommand(int id) {
  if (id >= kCharLeft && id <= kTextEnd + 1 && id != kScrollLineUp && id != kScrollLineDown) {
    return Navigate(id);
  }
  switch (id) {
    case kScrollLineUp:
      if (firstLine_ > 0) ScrollToLine(firstLine_ - 1);
      SyncPanes(true);
      UpdateCaret();
      return true;
    case kScrollLineDown:
      if (firstLine_ < GetLineCount() - 1) ScrollToLine(firstLine_ + 1);
      SyncPanes(true);
      UpdateCaret();
      return true;
    case kNextLineStart:
      caret_ = {0, std::min(caret_.line + 1, GetLineCount() - 1)};
      FinishMove(false, false);
      return true;
    case kCopy:
      if (HasSelection() && buffer_ != nullptr) {
        const TextRange range = GetSelection();
        PutTextOnClipboard(buffer_->GetText(range.start, range.end));
      }
      return true;
    case kSelectAll:
      SelectAll();
      return true;
    case kFindSelectedDown:
    case kFindSelectedUp:
      find_->QuickFind(id == kFindSelectedUp);
      return true;
    case kRepeatFind:
    case kRepeatFindOtherWay:
      find_->RepeatFind(id == kRepeatFindOtherWay);
      return true;
    default:
      return BookmarkCommand(id);
  }
}

bool TextViewCore::IsCommandEnabled(int id) const {
  switch (id) {
    case kCopy:
      return HasSelection();
    case kNextUnnamedBookmark:
    case kPreviousUnnamedBookmark:
    case kClearUnnamedBookmarks:
      return anyUnnamedBookmark_;
    case kLineEndIndicator:
      return buffer_ != nullptr;
    case kRepeatFind:
    case kRepeatFindOtherWay:
      return find_->IsSetUp();
    default:
      return true;
  }
}

std::string TextViewCore::PositionIndicatorText() const {
  const std::string_view text = GetLineText(caret_.line);
  const auto before = text.substr(0, std::min<std::size_t>(caret_.column, text.size()));
  const auto tabs = static_cast<int>(std::count(before.begin(), before.end(), '\t'));
  // Characters, not bytes, so that the column counts what the user sees.
  int characters = 0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(before.size()); ++i) {
    if (!IsTrailByte(caret_.line, i)) ++characters;
  }
  return fmt::format("Ln {}, Col {}", caret_.line + 1, characters + 1 + (GetTabSize() - 1) * tabs);
}

std::string TextViewCore::LineEndIndicatorText() const {
  if (buffer_ == nullptr) return {};
  switch (buffer_->GetLineEndKind()) {
    case LineEnd::LfCr:
      return "LF CR";
    case LineEnd::Lf:
      return "LF";
    case LineEnd::CrLf:
      break;
  }
  return "CR LF";
}

// --- Buffer changes ---

int TextViewCore::OnBufferChanged(BufferView*, const EditHint* hint, int code, int line) {
  if ((code & kHintReset) != 0) {
    ResetView();
    UpdateScrollBars();
    surface_.InvalidateAll();
    return 0;
  }
  if ((code & (kHintWidths | kHintLineCount)) != 0) states_.Follow(line, GetLineCount());
  if ((code & kHintWidths) != 0) layout_.FollowChange(hint, code, line);
  Invalidate(line, -1);
  if (hint != nullptr) {
    caret_ = hint->AdjustPosition(caret_);
    anchor_ = hint->AdjustPosition(anchor_);
    active_ = hint->AdjustPosition(active_);
    extensionAnchor_ = hint->AdjustPosition(extensionAnchor_);
    firstLine_ = std::min(hint->AdjustPosition({0, firstLine_}).line, GetLineCount() - 1);
    UpdateCaret();
  }
  if ((code & kHintLineCount) != 0) {
    const int lines = GetLineCount();
    if (lines <= VisibleLines() && firstLine_ != 0) {
      firstLine_ = 0;
      surface_.InvalidateAll();
      UpdateCaret();
    }
    surface_.SetScrollBar(ScrollBar::Vertical,
                          {lines - 1, VisibleLines(), firstLine_, lines > VisibleLines()});
  }
  if ((code & kHintWidths) != 0 && layout_.Widths().Known()) {
    const int widest = layout_.Widths().Widest();
    surface_.SetScrollBar(ScrollBar::Horizontal, {std::max(widest - 1, 0), VisibleColumns(),
                                                  firstColumn_, widest > VisibleColumns()});
  }
  return 0;
}

}  // namespace kavolt::editor
