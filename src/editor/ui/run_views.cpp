#include "editor/ui/run_views.h"

#include <fmt/core.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "editor/doc/debug_host.h"
#include "editor/text/line_flags.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "platform/files.h"
#include "platform/ui/application.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;

// The core counts lines from 1, the views from 0.
constexpr int ViewLine(int line) { return line - 1; }

// A run reaches statements in a few files; beyond this many the remembered ones are forgotten.
constexpr std::size_t kLookedUpFiles = 32;

constexpr std::string_view kUnsavedRunsFormat =
    "{}: the copy on disk runs, without the edits that are not saved; this run does not stop "
    "in it or show its lines.\n";
constexpr std::string_view kEditedRunsFormat =
    "{}: edited during the run, which goes on with the text that it read; this run no longer "
    "stops in it or shows its lines.\n";

}  // namespace

WindowRunViews::WindowRunViews(EditorApp& app, std::function<MainWindow*()> window)
    : app_(app), window_(std::move(window)) {
  qApp->installEventFilter(this);
}

WindowRunViews::~WindowRunViews() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

SourceView* WindowRunViews::ViewOf(std::string_view path) const {
  EditorDocument* document = app_.FindDocument(platform::PathFromText(path));
  return document != nullptr ? ViewOf(*document) : nullptr;
}

SourceView* WindowRunViews::ViewOf(EditorDocument& document) const {
  MainWindow* window = window_();
  ChildFrame* frame = window != nullptr ? window->FrameOf(document) : nullptr;
  return frame != nullptr ? &frame->View() : nullptr;
}

// Every statement asks for its file, and matching a path against the open documents reads the
// file system for each of them; the answer holds until a document opens, closes or is renamed.
EditorDocument* WindowRunViews::DocumentOf(std::string_view path) {
  if (lookedUpAt_ != app_.DocumentChanges() || lookedUp_.size() >= kLookedUpFiles) {
    lookedUp_.clear();
    lookedUpAt_ = app_.DocumentChanges();
  }
  for (const LookedUp& file : lookedUp_) {
    if (file.path == path) return file.document;
  }
  EditorDocument* document = app_.FindDocument(platform::PathFromText(path));
  lookedUp_.push_back({std::string(path), document});
  return document;
}

// Breakpoints cost a run only while there are some: without, a statement asks two counters.
bool WindowRunViews::AnyBreakpoint() {
  const std::pair changes{TextBuffer::FlagChanges(), app_.DocumentChanges()};
  if (changes == breakpointsSeenAt_) return anyBreakpoint_;
  breakpointsSeenAt_ = changes;
  const std::vector<EditorDocument*> documents = app_.Documents();
  anyBreakpoint_ = std::ranges::any_of(documents, [](const EditorDocument* document) {
    return document->Buffer().FindLineWithFlag(kBreakpoint) >= 0;
  });
  return anyBreakpoint_;
}

// The text that runs is the file's as the run read it. A document that held edits not saved when
// the run first reached it, or that changed since, shows another, and none of its lines is the
// one that runs.
bool WindowRunViews::RunsAsShown(std::string_view path) {
  const EditorDocument* document = DocumentOf(path);
  if (document == nullptr) return true;
  const std::uint64_t changes = document->Buffer().TextChanges();
  auto reached = std::ranges::find(reached_, path, &Reached::path);
  std::string_view told;
  if (reached == reached_.end()) {
    const bool shown = !document->IsModified();
    reached_.push_back({std::string(path), document, changes, shown});
    reached = std::prev(reached_.end());
    if (!shown) told = kUnsavedRunsFormat;
  } else if (reached->shown && (reached->document != document || reached->textChanges != changes)) {
    reached->shown = false;
    told = kEditedRunsFormat;
  }
  if (!told.empty()) {
    if (MainWindow* window = window_()) window->AppendOutput(fmt::format(fmt::runtime(told), path));
  }
  return reached->shown;
}

bool WindowRunViews::ShouldStop(std::string_view path, int line, bool breakRequested) {
  if (!breakRequested && !AnyBreakpoint()) return false;
  EditorDocument* document = DocumentOf(path);
  if (document == nullptr) return false;
  const TextBuffer& buffer = document->Buffer();
  const int at = ViewLine(line);
  const bool breakpoint =
      at >= 0 && at < buffer.GetLineCount() && (buffer.GetLineFlags(at) & kBreakpoint) != 0;
  if (!breakRequested && !breakpoint) return false;
  SourceView* view = ViewOf(*document);
  if (view == nullptr) return false;
  current_ = view;
  return true;
}

std::optional<int> WindowRunViews::FunctionLine(std::string_view path, std::string_view function,
                                                bool open) {
  if (open) app_.OpenDocumentFile(platform::PathFromText(path));
  SourceView* view = ViewOf(path);
  if (view == nullptr) return std::nullopt;
  const std::int32_t line = view->FindFunction(function);
  if (line < 0) return std::nullopt;
  return line;
}

bool WindowRunViews::PauseAt(std::string_view path, int line) {
  EditorDocument* document = app_.OpenSourceFile(platform::PathFromText(path), -1);
  MainWindow* window = window_();
  SourceView* view = document != nullptr ? ViewOf(path) : nullptr;
  if (view == nullptr || window == nullptr) return false;
  current_ = view;
  const QPointer<QWidget> before = QApplication::activeWindow();  // it may go while paused
  view->Engine().MarkLineAndGoTo(ViewLine(line), kExecutionPoint);
  app_.SetPausedDocument(document);
  NotifyPaused(true);
  window->SetDebugMode(true);
  if (window->isMinimized()) window->showNormal();
  window->activateWindow();
  DebugPanes::Of(*window, app_).Paused();
  Wait();
  app_.SetPausedDocument(nullptr);
  if (MainWindow* still = window_()) {
    DebugPanes::Of(*still, app_).Resumed();
    still->SetDebugMode(false);
  }
  NotifyPaused(false);
  if (current_ != nullptr) current_->Engine().ClearMarker(kExecutionPoint);
  current_ = nullptr;
  if (before != nullptr) before->activateWindow();
  return true;
}

// Until a command ends the pause, or the view that shows it is gone.
void WindowRunViews::Wait() {
  while (controller_ != nullptr && controller_->IsPaused() && current_ != nullptr) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Nobody will go on with a run that the application ends without asking.
    if (platform::ui::EndingUnattended()) controller_->Command(abi::RunState::Stop);
  }
}

// Only keys that arrive while the run goes count, not one left from before it.
bool WindowRunViews::TakeBreakKey() {
  breakKey_ = false;
  QApplication::processEvents();
  return std::exchange(breakKey_, false);
}

bool WindowRunViews::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && controller_ != nullptr && !controller_->IsPaused()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Pause) breakKey_ = true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kavolt::editor::ui
