// The window of one source view: it paints the engine's display list with its own caret, and
// hands keys, input methods, the mouse, the wheel and drops to the engine's commands.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "editor/doc/document.h"
#include "editor/edit/code_edit_view.h"
#include "editor/syntax/scanner.h"
#include "editor/ui/source_view_accessible.h"
#include "editor/view/surface.h"

class QDrag;

namespace kavolt::editor::ui {

class SourceView : public QAbstractScrollArea, public Surface, public DocumentView {
 public:
  SourceView(EditorDocument& document, const Scanner* scanner, PaneGroup* panes, int row,
             int column, QWidget* parent = nullptr);
  ~SourceView() override;

  CodeEditView& Engine() { return *engine_; }

  // Runs a drag that a view starts and answers what its drop did; Qt's own loop unless replaced
  // (a window system without one, as under test, delivers the drop itself). Null restores Qt's.
  using DragLoop = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)>;
  static void SetDragLoop(DragLoop loop);
  // Called after input that may change the caret, the selection or the text.
  void SetStateListener(std::function<void()> listener) { onStateChanged_ = std::move(listener); }
  EditorDocument& Document() { return document_; }

  // Carries out a command of the menus, tool bars and accelerators.
  bool RunCommand(int id);
  bool IsCommandEnabled(int id) const { return engine_->IsCommandEnabled(id); }
  // Each view shows its whitespace or not, as Show Whitespace last set it there.
  bool& ShowWhitespaceState() { return showWhitespace_; }
  bool ShowsWhitespace() const { return showWhitespace_; }
  // The line where the function is defined, or -1.
  std::int32_t FindFunction(std::string_view name) const;

  // While printing, the engine measures the printer's cells and page instead of the window.
  void BeginPrinting(CellSize cell, ClientSize page);
  void EndPrinting();
  bool IsPrinting() const { return printMetrics_.has_value(); }

  // Surface.
  CellSize GetCellSize() override;
  ClientSize GetClientSize() override;
  void InvalidateRows(int firstRow, int lastRow) override;
  void InvalidateAll() override;
  void ScrollPixels(int dx, int dy, bool textAreaOnly) override;
  void SetCaret(const CaretShape& caret) override;
  void SetScrollBar(ScrollBar bar, const ScrollBarState& state) override;
  void Beep() override;
  void ShowStatus(std::string_view text) override;
  bool PutClipboardText(std::string_view text) override;
  std::optional<std::string> GetClipboardText() override;
  bool HasClipboardText() const override;
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;
  void SetCapture(bool on) override;
  void SetCursor(CursorShape shape) override;
  Point GetPointer() override;
  DropEffect RunDrag(std::string_view text, bool allowMove) override;

  // DocumentView.
  std::intptr_t OnEditorRequest(std::int32_t code, std::intptr_t argument,
                                const std::filesystem::path& path) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is for the text

 private:
  void PaintRow(QPainter& painter, const DisplayRow& row, int marginWidth);
  void PaintMarginImage(QPainter& painter, int image, int x, int y);
  void Type(const QString& text);
  void FollowScrollBar(ScrollBar bar, int value);
  void StepScrollBar(ScrollBar bar, int action);
  void IdleCheck();
  void StateChanged();
  bool ToggleBreakpoint();
  std::intptr_t AnswerHasBreakpoints(std::intptr_t cell);

  EditorDocument& document_;
  std::unique_ptr<CodeEditView> engine_;
  QHash<int, QTimer*> timers_;
  CaretShape caret_;
  bool caretOn_ = true;
  QTimer blink_;
  bool settingBars_ = false;
  bool showWhitespace_ = false;
  std::function<void()> onStateChanged_;
  struct PrintMetrics {
    CellSize cell;
    ClientSize page;
  };
  std::optional<PrintMetrics> printMetrics_;
  // A screen reader hears of the text, the caret and the selection once the view has settled.
  QTimer announce_;
  SpokenState spoken_;
};

}  // namespace kavolt::editor::ui
