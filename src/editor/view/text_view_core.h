// One view of a text buffer without a window: layout in fixed cells, scrolling, the caret and the
// selection, navigation, mouse selection, markers and the display list of each row. The window
// delivers input to it and paints what it lays out; everything the view asks of the window goes
// through its Surface.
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
#include "editor/view/line_widths.h"
#include "editor/view/surface.h"

namespace kavolt::editor {

inline constexpr int kColourCount = 22;
inline constexpr int kOptionColourCount = 10;

// The ten colours that the options set, in the order the options hold them.
enum class OptionColour { Text, Keyword, Comment, String, Number, A, B, C, D, E };

// Text crossing to and from other programs: they break lines with LF alone, the buffer with CR.
std::string ToOutsideBreaks(std::string_view text);    // CR LF becomes LF
std::string FromOutsideBreaks(std::string_view text);  // a lone LF becomes CR LF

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
  static constexpr int kMarginWidth = 20;
  static constexpr int kNoMarginWidth = 1;
  static constexpr int kDefaultTabSize = 4;
  // Wider tabs are refused: the display column of a long line of them would not fit 32 bits.
  static constexpr int kMaximumTabSize = 20;
  static constexpr int kWheelNotch = 120;
  static constexpr int kWheelUnitsPerLine = 40;
  static constexpr int kMarkerImageSize = 16;

  explicit TextViewCore(Surface& surface);
  ~TextViewCore() override;
  TextViewCore(const TextViewCore&) = delete;
  TextViewCore& operator=(const TextViewCore&) = delete;

  // Binding and settings.
  void AttachBuffer(TextBuffer* buffer);
  TextBuffer* GetBuffer() const { return buffer_; }
  virtual void ResetView();
  void SetTabSize(int size);
  int GetTabSize() const { return tabSize_; }
  void FontChanged();  // the window's font changed: measure again
  void SetOptionColour(OptionColour which, std::uint32_t colour);
  std::uint32_t GetOptionColour(OptionColour which) const;
  void SetShowWhitespace(bool on);
  void SetMargin(bool on);
  void SetScanner(const Scanner* scanner);
  void EnableColoring(bool on);
  bool IsColoringEnabled() const { return coloring_ && scanner_ != nullptr; }
  void SetPrinting(bool on) { printing_ = on; }
  bool IsPrinting() const { return printing_; }
  void SetPaneGroup(PaneGroup* group, int row, int column);

  // Lines as the view sees them; without a buffer, one empty line.
  std::int32_t GetLineCount() const;
  std::string_view GetLineText(std::int32_t line) const;
  std::int32_t GetLineLength(std::int32_t line) const;
  std::uint32_t GetLineFlags(std::int32_t line) const;
  bool IsTrailByte(std::int32_t line, std::int32_t column) const;

  // Layout.
  int MarginWidth() const { return margin_ ? kMarginWidth : kNoMarginWidth; }
  int CharWidth();
  int LineHeight();
  int VisibleLines();
  int VisibleColumns();
  int DisplayColumn(TextPos position) const;
  int GetLineWidth(std::int32_t line);
  int GetWidestLine();
  TextPos PointToPosition(Point point, bool nearest);
  Point PositionToPoint(TextPos position);
  // The tab expansion of a part of a line for display, with show-whitespace marks.
  std::string ExpandTabs(std::int32_t line, std::int32_t start, std::int32_t end) const;

  // Colours and painting.
  std::uint32_t GetColor(int index) const;
  DisplayList Paint(int firstRow, int lastRow);
  DisplayRow PaintRow(int row);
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
  void OnTimer(int id);
  void OnFocus(bool gained);
  CursorShape CursorAt(Point point);
  bool IsMouseSelecting() const { return mouseSelecting_; }

  // Clipboard, with the line breaks of other programs: CR LF goes out as LF, a lone LF comes in
  // as CR LF.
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
  std::int32_t NextCharacter(TextPos p) const;
  std::int32_t PreviousCharacter(TextPos p) const;
  virtual DropEffect OfferDrag(std::string_view text);
  virtual void OnDragDone(DropEffect effect) { (void)effect; }
  virtual void ResetSearch();
  void FinishMove(bool extend, bool keepDesired);
  void Invalidate(std::int32_t line, std::int32_t lastLine);
  Surface& surface_;
  TextBuffer* buffer_ = nullptr;
  bool mouseDown_ = false;

 private:
  void ResetMetrics();
  void MeasureCells();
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
  std::int32_t ByteColumnForDisplay(std::int32_t line, int target) const;
  std::int32_t ByteColumnAtCell(std::int32_t line, int target) const;
  bool IsWordByte(std::int32_t line, std::int32_t column) const;
  void SelectWithMode(TextPos position);
  void SelectLinesTo(std::int32_t line);
  void EndMouseSelecting();
  void StartMouseSelecting();
  void AddMarginImages(DisplayRow& row) const;
  void AddLineRuns(DisplayRow& row, std::int32_t line);
  struct CellSpan {
    int first;
    int last;
    int end;
  };
  std::string ExpandCells(std::int32_t line, std::int32_t start, std::int32_t end, CellSpan& span,
                          int clipFrom, int clipTo) const;
  void AddPart(DisplayRow& row, std::int32_t line, std::int32_t from, std::int32_t to,
               int tokenClass, int& cell);
  LineWidths::Measure MeasureLine() const;
  void FollowStates(int code, std::int32_t line);
  void SyncPanes(bool vertical);

  std::unique_ptr<FindSupport> find_;
  const Scanner* scanner_ = nullptr;
  PaneGroup* panes_ = nullptr;
  int tabSize_ = kDefaultTabSize;
  std::uint32_t optionColours_[kOptionColourCount];
  bool showWhitespace_ = false;
  bool margin_ = true;
  bool coloring_ = true;
  bool printing_ = false;
  bool focus_ = false;
  bool caretHidden_ = false;
  bool keepSelection_ = false;

  // Metrics, -1 while unknown.
  int charWidth_ = -1;
  int lineHeight_ = -1;
  int visibleLines_ = -1;
  int visibleColumns_ = -1;
  int desiredColumn_ = -1;

  // The scanner state at the end of each line; entries from firstUnknownState_ on are unknown.
  std::vector<std::uint32_t> states_;
  std::int32_t firstUnknownState_ = 0;
  LineWidths widths_;
  std::vector<Run> runs_;  // reused for every painted line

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
