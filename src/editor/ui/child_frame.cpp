#include "editor/ui/child_frame.h"

#include <QCloseEvent>
#include <QSplitter>

#include "editor/doc/strings.h"
#include "editor/frame/window_menu.h"
#include "editor/ui/document_icons.h"
#include "editor/ui/source_view.h"
#include "platform/messages.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
using platform::ui::ToQString;

ChildFrame::ChildFrame(EditorApp& app, EditorDocument& document, PaneFactory makePane)
    : app_(app), document_(document), makePane_(std::move(makePane)) {
  rows_ = new QSplitter(Qt::Vertical);
  rows_->setObjectName("paneRows");
  auto* top = new QSplitter(Qt::Horizontal, rows_);
  view_ = makePane_(0, 0);
  top->addWidget(view_);
  panes_.push_back(view_);
  setWidget(rows_);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(DocumentIcon(document.Kind()));
  UpdateCaption();
}

void ChildFrame::ToggleSplit() {
  if (view_ == nullptr) return;
  if (IsSplit()) {
    for (std::size_t i = 1; i < panes_.size(); ++i) delete panes_[i];
    panes_.resize(1);
    while (rows_->count() > 1) delete rows_->widget(rows_->count() - 1);
    view_->setFocus();
    return;
  }
  auto* top = static_cast<QSplitter*>(rows_->widget(0));
  auto* bottom = new QSplitter(Qt::Horizontal, rows_);
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
    SourceView* pane = makePane_(row, column);
    (row == 0 ? top : bottom)->addWidget(pane);
    pane->Engine().ScrollToLine(view_->Engine().FirstLine());
    panes_.push_back(pane);
  }
  const int half = std::max(rows_->height() / 2, 1);
  rows_->setSizes({half, half});
}

void ChildFrame::UpdateCaption() {
  setWindowTitle(ToQString(NumberedTitle(document_.DisplayTitle(), windowNumber_)));
}

void ChildFrame::Discard() {
  discarding_ = true;
  DropViews();
  close();
}

// At once, not with the frame's deferred deletion: the document goes next, and the views read it
// to their end.
void ChildFrame::DropViews() {
  for (SourceView* pane : panes_) delete pane;
  panes_.clear();
  view_ = nullptr;
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (app_.IsPausedIn(document_)) {  // the paused run waits in its view
    platform::ShowMessage(LoadEditorString(kPausedCloseString));
    event->ignore();
    return;
  }
  if (discarding_ || (hasOtherWindow_ && hasOtherWindow_())) {
    QMdiSubWindow::closeEvent(event);  // the document stays with its other window
    return;
  }
  if (!document_.SaveModified()) {
    event->ignore();
    return;
  }
  discarding_ = true;
  QMdiSubWindow::closeEvent(event);
  app_.CloseDocument(document_);  // closes this frame too, which is already going
}

}  // namespace kavolt::editor::ui
