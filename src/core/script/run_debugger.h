// The interpreter's side of a run under the debugger: for each statement of a file it asks the
// editor's run controller whether to pause, and keeps the step that the user chose.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "abi/run_control.h"

namespace kavolt::core {

class RunDebugger {
 public:
  // A controller given here is asked instead of the one that the editor's link offers; null
  // goes back to the link's.
  void SetController(const abi::RunControllerTable* controller) { controller_ = controller; }
  // Where the editor registers its link; the link's controller is asked anew for every statement,
  // as the editor may come and go.
  void AttachLink(const abi::EditorLinkTable* const* link) { link_ = link; }
  const abi::RunControllerTable* Controller() const;

  // Before a statement of `file` at `line` (from 1) runs, `depth` sections deep. Throws the user's
  // stop when the answer is to stop.
  void Reach(const std::string& file, int line, int depth);

  // Around a section that a script calls, so that the call stack lists it.
  void Enter(const std::string& section, const std::string& file, int line);
  void Leave();

  // A new run starts by running on to the first breakpoint.
  void Reset();

 private:
  enum class Ask { Not, Now, NowAndAfterBreakpoints };

  Ask AskFor(const std::string& file);
  void AskAfterBreakpoints();
  abi::StatementKind KindAt(int depth) const;
  void Follow(abi::RunState answer, int depth);

  const abi::RunControllerTable* controller_ = nullptr;
  const abi::EditorLinkTable* const* link_ = nullptr;
  abi::RunState mode_ = abi::RunState::Continue;
  int stepDepth_ = 0;
  // While no open file holds a breakpoint, what the link's controller was last asked about.
  const std::string* askedFile_ = nullptr;
  std::chrono::nanoseconds nextAsk_{0};
  bool breakpoints_ = true;
  std::vector<const abi::RunControllerTable*> pushed_;  // who got each record of Enter
};

}  // namespace kavolt::core
