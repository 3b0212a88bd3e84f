// The window of one document inside the editor's main window: its panes, split 2 x 2 on demand,
// and the questions before it closes.
#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <vector>

#include "editor/doc/editor_app.h"

class QSplitter;

namespace kavolt::editor::ui {

class SourceView;

// The child frame of one document; closing it asks to save the document first.
class ChildFrame : public QMdiSubWindow {
 public:
  // Makes a further pane of the document at a row and a column of the 2 x 2 split.
  using PaneFactory = std::function<SourceView*(int row, int column)>;
  ChildFrame(EditorApp& app, EditorDocument& document, PaneFactory makePane);
  // Splits into 2 x 2 panes, or back into one; the panes of a row scroll their lines together,
  // those of a column their columns.
  void ToggleSplit();
  bool IsSplit() const { return panes_.size() > 1; }
  const std::vector<SourceView*>& Panes() const { return panes_; }
  EditorDocument& Document() { return document_; }
  SourceView& View() { return *view_; }
  bool HasView() const { return view_ != nullptr; }
  // The document's title, with the window's number when the document has several windows.
  void UpdateCaption();
  void SetWindowNumber(int number) { windowNumber_ = number; }
  // Closes without asking, as when the document itself goes.
  void Discard();
  // Whether the document has another window, which closing this one leaves it to.
  void SetOtherWindowTest(std::function<bool()> test) { hasOtherWindow_ = std::move(test); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void DropViews();

  EditorApp& app_;
  EditorDocument& document_;
  PaneFactory makePane_;
  SourceView* view_;
  std::vector<SourceView*> panes_;  // the first is view_
  QSplitter* rows_ = nullptr;
  bool discarding_ = false;
  int windowNumber_ = 0;
  std::function<bool()> hasOtherWindow_;
};

}  // namespace kavolt::editor::ui
