#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include "editor/debug/breakpoints.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/dialogs/windows_dialog.h"
#include "editor/frame/window_menu.h"
#include "editor/ui/customize_dialog.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "editor/view/find_support.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;
using platform::ui::ToQString;
using platform::ui::ToUtf8;

}  // namespace

// The Window menu ends with the list of the child frames, the active one checked, made again
// each time the menu opens from the actions of the list's commands.
void MainWindow::FillWindowList(QMenu* menu) {
  for (QAction* action : windowList_) menu->removeAction(action);
  delete windowListSeparator_;
  windowListSeparator_ = nullptr;
  windowList_.clear();
  std::vector<std::string> titles;
  for (ChildFrame* frame : ListedFrames()) titles.push_back(ToUtf8(frame->windowTitle()));
  if (titles.empty()) return;
  windowListSeparator_ = menu->addSeparator();
  const std::vector<WindowItem> listed = WindowListItems(titles);
  std::vector<platform::forms::MenuItem> items;
  for (const WindowItem& item : listed) items.push_back({item.text, item.id});
  platform::ui::AddMenuItems(*menu, items, commands_.ForMenus());
  for (const WindowItem& item : listed) {
    if (QAction* action = commands_.Find(item.id)) windowList_.push_back(action);
  }
  commands_.Check(kFirstWindowItem, true);  // the active window
}

// The windows that the Window menu lists and its dialog shows, the top one first.
std::vector<ChildFrame*> MainWindow::ListedFrames() const {
  std::vector<ChildFrame*> frames;
  const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::StackingOrder);
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    auto* frame = dynamic_cast<ChildFrame*>(*window);
    if (frame != nullptr && frame->HasView() && !frame->isHidden()) frames.push_back(frame);
  }
  return frames;
}

bool MainWindow::RunWindowCommand(int id) {
  switch (id) {
    case kNewWindow:
      if (auto* frame = dynamic_cast<ChildFrame*>(area_->currentSubWindow())) {
        OpenViews(frame->Document());
      } else {
        platform::ShowMessage("There is no window to open another one on.");
      }
      return true;
    case kCascadeWindows:
      area_->cascadeSubWindows();
      return true;
    case kTileHorizontally:
    case kTileVertically:
      TileWindows(id == kTileHorizontally);
      return true;
    case kArrangeIcons:
      ArrangeIcons();
      return true;
    case kCloseAllWindows:
      app_.SaveAllDocuments(true);  // what the user answers, everything closes
      // but the document that a paused run waits in: its view is the run's.
      for (EditorDocument* document : app_.Documents()) {
        if (!app_.IsPausedIn(*document)) app_.CloseDocument(*document);
      }
      return true;
    case kMoreWindows:
      RunWindowsDialog();
      return true;
    default:
      break;
  }
  if (id < kFirstWindowItem || id >= kFirstWindowItem + kMostListedWindows) return false;
  ActivateListed(id - kFirstWindowItem);
  return true;
}

void MainWindow::ActivateListed(int index) {
  const std::vector<ChildFrame*> frames = ListedFrames();
  if (index < 0 || index >= static_cast<int>(frames.size())) return;
  ChildFrame* frame = frames[static_cast<std::size_t>(index)];
  if (frame->isMinimized()) frame->showNormal();
  area_->setActiveSubWindow(frame);
}

void MainWindow::TileWindows(bool stacked) {
  std::vector<ChildFrame*> frames = ListedFrames();
  std::erase_if(frames, [](ChildFrame* frame) { return frame->isMinimized(); });
  const QSize area = area_->viewport()->size();
  const std::vector<TileRect> rects =
      TileRects(static_cast<int>(frames.size()), area.width(), area.height(), stacked);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i]->showNormal();
    frames[i]->setGeometry(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  }
}

// The minimised windows in a row along the bottom edge, from the left.
void MainWindow::ArrangeIcons() {
  int left = 0;
  const int bottom = area_->viewport()->height();
  for (ChildFrame* frame : ListedFrames()) {
    if (!frame->isMinimized()) continue;
    frame->move(left, bottom - frame->height());
    left += frame->width();
  }
}

void MainWindow::RunWindowsDialog() {
  std::vector<ChildFrame*> frames = ListedFrames();
  std::vector<std::string> titles;
  for (ChildFrame* frame : frames) titles.push_back(ToUtf8(frame->windowTitle()));
  platform::forms::Form form;
  WindowsPresenter presenter(std::move(titles));
  platform::ui::FormDialog dialog(WindowsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("windows");
  platform::ui::RegisterForScreenshot(dialog, "editor-windows");
  const int result = dialog.RunModal();
  // The tenth window's number is that of the dialog's own command, so the dialog's answer is
  // taken as the window's place, never as a command.
  if (result >= kFirstWindowItem) ActivateListed(result - kFirstWindowItem);
}

}  // namespace kavolt::editor::ui
