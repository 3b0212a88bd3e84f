// One view of a text buffer without a window, and the controller of its parts: it owns the caret,
// the selection, the scrolling and the commands, and keeps a layout cache (TextLayout) and the
// colouring states of the lines (LineStates) in step with the buffer. A paint brings both up to
// date and then lets a TextPainter, which only reads, make the display list of each row.
// Everything the view asks of the window goes through its Surface.
//
// A window's part: give the view a Surface; on a paint, call Paint for the invalidated rows and
// draw each row's fills, then its runs, then its margin images; send keys through CommandForKey to
// OnCommand, and characters to OnCharacter of an editing view; pass on the mouse, the wheel, the
// scroll bars, focus, timers and resizes. A buffer outlives the views attached to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/scanner.h"
#include "editor/text/text_buffer.h"
#include "editor/view/display_list.h"
#include "editor/view/line_states.h"
#include "editor/view/surface.h"
#include "editor/view/text_layout.h"
#include "editor/view/text_painter.h"
#include "editor/view/view_lines.h"

namespace kavolt::editor {

// Text crossing to and from other programs: they break lines with LF alone, the buffer with CR.
std::string ToOutsideBreaks(std::string_view text);    // CR LF becomes LF
std::string FromOutsideBreaks(std::string_view text);  // a lone LF becomes CR LF

// A character as the status bar names it, itself and its number: "Ω" (U+03A9); several as a list.
std::string NameCharacter(char32_t character);
std::string NameCharacters(std::u32string_view characters);

struct KeyState {
  bool shift = false;
  bool control = false;
};

class TextViewCore;
class FindSupport;

// The panes of one splitter, each at a row and a column: panes in one row scroll their lines
// together, panes in one column their columns.
class PaneGroup {
 public:
  void Add(TextViewCore* view, int row, int column);
  void Remove(TextViewCore* view);
  void Follow(const TextViewCore& leader, bool vertical) const;

 private:
  struct Pane {
    TextViewCore* view;
    int row;
    int column;
  };
  std::vector<Pane> panes_;
  friend class TextViewCore;
};

class TextViewCore : public BufferView {
 public:
  static constexpr int kMarginWidth = TextLayout::kMarginWidth;
  static constexpr int kNoMarginWidth = TextLayout::kNoMarginWidth;
  static constexpr int kDefaultTabSize = TextLayout::kDefaultTabSize;
  static constexpr int kMaximumTabSize = TextLayout::kMaximumTabSize;
  static constexpr int kWheelNotch = 120;
  static constexpr int kWheelUnitsPerLine = 40;
  static constexpr int kMarkerImageSize = TextPainter::kMarkerImageSize;

  explicit TextViewCore(Surface& surface);
  ~TextViewCore() override;
  TextViewCore(const TextViewCore&) = delete;
  TextViewCore& operator=(const TextViewCore&) = delete;

  // Binding and settings.
  void AttachBuffer(TextBuffer* buffer);
  TextBuffer* GetBuffer() const { return buffer_; }
  virtual void ResetView();
  void SetTabSize(int size);
  int GetTabSize() const { return layout_.TabSize(); }
  void FontChanged();  // the window's font changed: measure again
  void SetOptionColour(OptionColour which, std::uint32_t colour);
  std::uint32_t GetOptionColour(OptionColour which) const;
  void SetShowWhitespace(bool on);
  void SetMargin(bool on);
  void SetScanner(const Scanner* scanner);
  void EnableColoring(bool on);
  bool IsColoringEnabled() const { return coloring_ && scanner_ != nullptr; }
  void SetPrinting(bool on) { palette_.SetPrinting(on); }
  bool IsPrinting() const { return palette_.IsPrinting(); }
  void SetPaneGroup(PaneGroup* group, int row, int column);

  // Lines as the view sees them; without a buffer, one empty line.
  std::int32_t GetLineCount() const { return lines_.Count(); }
  std::string_view GetLineText(std::int32_t line) const { return lines_.Text(line); }
  std::int32_t GetLineLength(std::int32_t line) const { return lines_.Length(line); }
  std::uint32_t GetLineFlags(std::int32_t line) const { return lines_.Flags(line); }
  bool IsTrailByte(std::int32_t line, std::int32_t column) const {
    return lines_.IsTrailByte(line, column);
  }

  // Layout.
  int MarginWidth() const { return layout_.MarginWidth(); }
  int CharWidth() { return layout_.CharWidth(); }
  int LineHeight() { return layout_.LineHeight(); }
  int VisibleLines() { return layout_.VisibleLines(); }
  int VisibleColumns() { return layout_.VisibleColumns(); }
  int DisplayColumn(TextPos position) const { return layout_.DisplayColumn(position); }
  int GetLineWidth(std::int32_t line) const { return layout_.LineWidth(line); }
  // The width, or the limit where the line is wider, measured no further than the limit.
  int GetLineWidthUpTo(std::int32_t line, int limit) const {
    return layout_.LineWidthUpTo(line, limit);
  }
  int GetWidestLine() { return layout_.MeasureWidths().Widest(); }
  TextPos PointToPosition(Point point, bool nearest) {
    return layout_.PointToPosition(point, nearest, Origin());
  }
  Point PositionToPoint(TextPos position) { return layout_.PositionToPoint(position, Origin()); }
  // The tab expansion of a part of a line for display, with show-whitespace marks.
  std::string ExpandTabs(std::int32_t line, std::int32_t start, std::int32_t end) const;

  // Colours and painting. A paint measures what the layout does not know yet and scans the
  // colouring states down to the rows in sight, then paints them.
  std::uint32_t GetColor(int index) const { return palette_.Colour(index); }
  DisplayList Paint(int firstRow, int lastRow);
  DisplayRow PaintRow(int row);
  // The scanner's state at the end of a line; 0 while the view does not colour.
  std::uint32_t GetLineStartState(std::int32_t line);

  // Scrolling.
  std::int32_t FirstLine() const { return firstLine_; }
  std::int32_t FirstColumn() const { return firstColumn_; }
  void ScrollToLine(std::int32_t line);
  void ScrollToColumn(std::int32_t column);
  void OnVerticalScroll(int code, int track);
  void OnHorizontalScroll(int code, int track);
  void OnWheel(int delta);
  void EnsureVisible(TextPos position);
  void OnResize();
  void UpdateScrollBars();
  void FollowPane(const TextViewCore& other, bool vertical);

  // Caret and selection. Positions outside the text are taken to its nearest place.
  TextPos ClampPosition(TextPos position) const;
  void PlaceCaret(TextPos position);
  TextPos GetCaret() const { return caret_; }
  void SetSelection(TextPos anchor, TextPos active);
  bool HasSelection() const { return anchor_ != active_; }
  TextRange GetSelection() const;
  void SetExtensionAnchor(TextPos position) { extensionAnchor_ = ClampPosition(position); }
  void UpdateCaret();
  void HideCaretTemporarily();
  void ShowCaretAgain();
  TextPos GetWordStart(TextPos position) const;
  TextPos GetWordEnd(TextPos position) const;
  void SelectAll();
  void MoveCaretTo(TextPos position);  // caret, collapsed selection, anchor, scrolled into view
  void SetKeepSelection(bool on) { keepSelection_ = on; }

  // Searching and brackets.
  FindSupport& Find() { return *find_; }
  const FindSupport& Find() const { return *find_; }

  // Commands: true when the view handles the id.
  virtual bool OnCommand(int id);
  virtual bool IsCommandEnabled(int id) const;
  std::string PositionIndicatorText() const;
  std::string LineEndIndicatorText() const;

  // Mouse, keyboard focus and timers.
  void OnLeftButtonDown(Point point, KeyState keys);
  void OnMouseMove(Point point);
  void OnLeftButtonUp(Point point);
  void OnDoubleClick(Point point);
  void OnRightButtonDown(Point point);
  virtual void OnTimer(int id);
  void OnFocus(bool gained);
  CursorShape CursorAt(Point point);
  bool IsMouseSelecting() const { return mouseSelecting_; }

  // Clipboard, with the line breaks of other programs: CR LF goes out as LF, a lone LF comes in
  // as CR LF. A text in a code page takes the characters of the clipboard that it holds, and the
  // status bar names those it lacks.
  bool PutTextOnClipboard(std::string_view text);
  std::optional<std::string> GetClipboardText();
  bool CanPaste() const { return surface_.HasClipboardText(); }
  // Text of the buffer as other programs take it, and their text in the buffer's bytes: the
  // same for a UTF-8 text; a text in the code page is converted, and none when the code page
  // lacks a character.
  std::string ToOutsideText(std::string_view bytes) const;
  std::optional<std::string> FromOutsideText(std::string_view text) const;
  // Beeps, and says in the status bar that the text's code page cannot hold `what`.
  void RefuseForCodePage(std::string_view what);

  // Markers and bookmarks.
  void ToggleBreakpoint();
  void ToggleSecondMark();
  void ClearBreakpoints();
  void ClearMarker(std::uint32_t mask);
  void MarkLineAndGoTo(std::int32_t line, std::uint32_t mask);
  void GoToPosition(std::int32_t column, std::int32_t line);
  // The selection that a replace dialog works in, kept while the dialog is being shown; views that
  // edit keep it in step with the text.
  virtual void SaveReplaceSelection(TextRange) {}
  virtual void EndReplaceSelection() {}
  virtual void SetHasBreakpoints(bool) {}
  virtual void SetCheckNeeded(bool) {}

  // BufferView.
  int OnBufferChanged(BufferView* sender, const EditHint* hint, int code, int line) override;

 protected:
  std::int32_t NextCharacter(TextPos p) const { return lines_.NextCharacter(p); }
  std::int32_t PreviousCharacter(TextPos p) const { return lines_.PreviousCharacter(p); }
  virtual DropEffect OfferDrag(std::string_view text);
  virtual void OnDragDone(DropEffect effect) { (void)effect; }
  virtual void ResetSearch();
  void FinishMove(bool extend, bool keepDesired);
  void Invalidate(std::int32_t line, std::int32_t lastLine);
  Surface& surface_;
  TextBuffer* buffer_ = nullptr;
  bool mouseDown_ = false;

 private:
  ScrollOrigin Origin() const { return {firstLine_, firstColumn_}; }
  // Measures and scans what the rows from 0 to lastRow need, and what the painter reads of the
  // view.
  PaintState PrepareToPaint(int lastRow);
  void MoveCharLeft(bool extend);
  void MoveCharRight(bool extend);
  void MoveWordLeft(bool extend);
  void MoveWordRight(bool extend);
  void MoveLine(bool down, bool extend);
  void MovePage(bool down, bool extend);
  void MoveLineStart(bool extend);
  bool Navigate(int id);
  bool BookmarkCommand(int id);
  void GoToLineStart(std::int32_t line);
  bool IsWordByte(std::int32_t line, std::int32_t column) const;
  void SelectWithMode(TextPos position);
  void SelectLinesTo(std::int32_t line);
  void EndMouseSelecting();
  void StartMouseSelecting();
  void SyncPanes(bool vertical);

  ViewLines lines_;
  TextLayout layout_;
  LineStates states_;
  ViewPalette palette_;
  std::unique_ptr<FindSupport> find_;
  const Scanner* scanner_ = nullptr;
  PaneGroup* panes_ = nullptr;
  bool showWhitespace_ = false;
  bool coloring_ = true;
  bool focus_ = false;
  bool caretHidden_ = false;
  bool keepSelection_ = false;
  int desiredColumn_ = -1;  // the cell that vertical moves keep to, -1 for none

  TextPos caret_;
  TextPos anchor_;
  TextPos active_;
  TextPos extensionAnchor_;
  std::int32_t firstLine_ = 0;
  std::int32_t firstColumn_ = 0;

  bool mouseSelecting_ = false;
  bool wordMode_ = false;
  bool lineMode_ = false;
  bool dragPending_ = false;
  bool dragging_ = false;
  bool anyUnnamedBookmark_ = false;
};

}  // namespace kavolt::editor
