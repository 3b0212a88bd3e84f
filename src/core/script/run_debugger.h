// The interpreter's side of a run under the debugger: for each statement of a file it asks the
// editor's run controller whether to pause, and keeps the step that the user chose.
#pragma once

#include <string>

#include "abi/run_control.h"

namespace kavolt::core {

class RunDebugger {
 public:
  // Null detaches the controller; runs then go on without asking.
  void SetController(const abi::RunControllerTable* controller) { controller_ = controller; }
  const abi::RunControllerTable* Controller() const { return controller_; }

  // Before a statement of `file` at `line` (from 1) runs, `depth` sections deep. Throws the user's
  // stop when the answer is to stop.
  void Reach(const std::string& file, int line, int depth);

  // Around a section that a script calls, so that the call stack lists it.
  void Enter(const std::string& section, const std::string& file, int line);
  void Leave();

  // A new run starts by running on to the first breakpoint.
  void Reset();

 private:
  abi::StatementKind KindAt(int depth) const;
  void Follow(abi::RunState answer, int depth);

  const abi::RunControllerTable* controller_ = nullptr;
  abi::RunState mode_ = abi::RunState::Continue;
  int stepDepth_ = 0;
};

}  // namespace kavolt::core
