// Decides, for each statement that the core is about to run under the debugger, whether the run
// pauses there, and keeps the call records that the call-stack pane lists.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "abi/run_control.h"

namespace kavolt::editor {

// The views of the open files, as the controller sees them.
class RunViews {
 public:
  virtual ~RunViews() = default;
  // Whether a view of the file stops at the line: a breakpoint there, or a break requested.
  // The view that answers becomes the current one.
  virtual bool ShouldStop(std::string_view path, int line, bool breakRequested) = 0;
  // The line of the function in the file's views, or nothing when the file is not open or its
  // views do not find it. With `open` the file is opened first.
  virtual std::optional<int> FunctionLine(std::string_view path, std::string_view function,
                                          bool open) = 0;
  // Opens the file and shows the execution point at the line; then waits until a command changes
  // the controller's state. False when the file cannot be opened.
  virtual bool PauseAt(std::string_view path, int line) = 0;
  // Takes the first waiting key press out of the queue: whether it was Esc or Pause.
  virtual bool TakeBreakKey() = 0;
  // False where no open file holds a breakpoint, so that no view stops but on a break request.
  virtual bool AnyBreakpoint() { return true; }
  // False where the file's document holds another text than the one that runs: edits not saved
  // when the run first reached the file, or made since. No line of such a file is stopped on or
  // shown for the run; the first such answer for a file says so.
  virtual bool RunsAsShown(std::string_view) { return true; }
  // A run begins: the files that it reaches are looked at afresh.
  virtual void RunStarts() {}
};

struct CallRecord {
  std::string name;  // the function's name, or the caller's context
  std::string path;
  int line = 0;
  bool isFunction = false;
};

class RunController {
 public:
  explicit RunController(RunViews& views);
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  abi::RunState State() const { return state_; }
  // A step, stop or break command. A break is ignored while paused.
  void Command(abi::RunState state);
  // Every new source view sets the state back to idle.
  void Reset() {
    state_ = abi::RunState::Idle;
    nextKeyLook_ = {};
  }
  bool IsPaused() const { return state_ == abi::RunState::Paused; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }

  int StatementReached(std::string_view path, std::string_view context, std::string_view function,
                       int line, int kind);
  // The answer to a statement that can pause only at a breakpoint, given at once where there is
  // none to pause at; nothing where the statement must be looked at.
  std::optional<int> PassesAtOnce(bool inFunction, int line, int kind);
  // The answer to a statement of a file whose view shows another text than the one that runs:
  // it passes as it would where no view stops, and a step goes on to the next statement shown.
  std::optional<int> PassesUnshown(std::string_view path, int line, int kind);
  void RunStarts() { views_.RunStarts(); }
  // Whether the lines of the run in the file may be shown in its views.
  bool ShowsLinesOf(std::string_view path) { return views_.RunsAsShown(path); }
  void PushRecord(std::string_view text, std::string_view path, int line);
  void PushFunctionRecord(std::string_view path, std::string_view function, int line, bool resolve);
  // Nothing to pop gives an empty path.
  std::string PopRecord();
  // Head first.
  const std::deque<CallRecord>& Records() const { return records_; }

  // The table that the core calls.
  const abi::RunControllerTable& Table() const { return table_; }

 private:
  std::optional<int> AbsoluteLine(std::string_view path, std::string_view function, int line,
                                  bool open);
  bool MustPause(std::string_view path, int line, int kind);
  bool ShouldStop(std::string_view path, int line);
  bool KeyLookDue();
  int Pause(std::string_view path, std::string_view context, int line);

  RunViews& views_;
  abi::RunState state_ = abi::RunState::Idle;
  bool enabled_ = true;
  std::chrono::nanoseconds nextKeyLook_{0};  // on the coarse monotonic clock
  std::deque<CallRecord> records_;
  abi::RunControllerTable table_;
};

}  // namespace kavolt::editor
