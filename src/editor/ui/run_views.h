// The editor's windows as the run controller sees them: breakpoints in the open views, the pause
// that shows the execution point and waits in a nested event loop, and the break keys.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/debug/run_controller.h"
#include "editor/doc/editor_app.h"

namespace kavolt::editor::ui {

class MainWindow;
class SourceView;

class WindowRunViews final : public QObject, public RunViews {
 public:
  // The window may come and go; `window` answers it each time.
  WindowRunViews(EditorApp& app, std::function<MainWindow*()> window);
  ~WindowRunViews() override;

  void SetController(RunController* controller) { controller_ = controller; }

  bool ShouldStop(std::string_view path, int line, bool breakRequested) override;
  std::optional<int> FunctionLine(std::string_view path, std::string_view function,
                                  bool open) override;
  bool PauseAt(std::string_view path, int line) override;
  bool TakeBreakKey() override;
  bool AnyBreakpoint() override;
  bool RunsAsShown(std::string_view path) override;
  void RunStarts() override { reached_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct LookedUp {
    std::string path;
    EditorDocument* document;  // null: the file is not open
  };

  // A file of the run and its document, as the run first found it.
  struct Reached {
    std::string path;
    const EditorDocument* document;
    std::uint64_t textChanges;  // the document's text then
    bool shown;                 // whether the document showed the text that runs
  };

  SourceView* ViewOf(std::string_view path) const;
  SourceView* ViewOf(EditorDocument& document) const;
  EditorDocument* DocumentOf(std::string_view path);
  void Wait();

  EditorApp& app_;
  std::function<MainWindow*()> window_;
  RunController* controller_ = nullptr;
  QPointer<SourceView> current_;  // held weakly: the view may go while the run waits
  bool breakKey_ = false;
  // The files that the run reached, as the documents held them at `lookedUpAt_`.
  std::vector<LookedUp> lookedUp_;
  std::uint64_t lookedUpAt_ = 0;
  // Whether a document held a breakpoint, when the flags and the documents had changed so often.
  bool anyBreakpoint_ = false;
  std::pair<std::uint64_t, std::uint64_t> breakpointsSeenAt_{~0ULL, ~0ULL};
  std::vector<Reached> reached_;  // the open files that this run has reached
};

}  // namespace kavolt::editor::ui
