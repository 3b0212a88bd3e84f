#include "core/script/run_debugger.h"

#include "core/script/script_error.h"

namespace kavolt::core {

using abi::RunState;
using abi::StatementKind;

void RunDebugger::Reach(const std::string& file, int line, int depth) {
  if (controller_ == nullptr || file.empty() || line <= 0) return;
  const StatementKind kind = KindAt(depth);
  const std::int32_t answer = controller_->statementReached(
      controller_->self, file.c_str(), nullptr, nullptr, line, static_cast<std::int32_t>(kind));
  // An answer that only passes the kind back leaves the step as it was.
  const bool passed = kind == StatementKind::StepPending || kind == StatementKind::Stopping;
  if (passed && answer == static_cast<std::int32_t>(kind)) return;
  Follow(answer == 0 ? RunState::Continue : static_cast<RunState>(answer), depth);
}

StatementKind RunDebugger::KindAt(int depth) const {
  switch (mode_) {
    case RunState::StepInto:
    case RunState::BreakRequested:
      return StatementKind::Stepping;
    case RunState::StepOver:
      return depth <= stepDepth_ ? StatementKind::StepReached : StatementKind::StepPending;
    case RunState::StepOut:
      return depth < stepDepth_ ? StatementKind::StepReached : StatementKind::StepPending;
    case RunState::Stop:
      return StatementKind::Stopping;
    default:
      return StatementKind::Running;
  }
}

void RunDebugger::Follow(RunState answer, int depth) {
  switch (answer) {
    case RunState::StepInto:
    case RunState::StepOver:
    case RunState::StepOut:
    case RunState::BreakRequested:
      mode_ = answer;
      stepDepth_ = depth;
      break;
    case RunState::Stop:
      mode_ = RunState::Continue;
      Fail("stopped by the user");
    default:
      mode_ = RunState::Continue;
  }
}

void RunDebugger::Enter(const std::string& section, const std::string& file, int line) {
  if (controller_ == nullptr) return;
  controller_->pushRecord(controller_->self, section.c_str(), file.c_str(), line);
}

void RunDebugger::Leave() {
  if (controller_ != nullptr) controller_->popRecord(controller_->self, nullptr, 0);
}

void RunDebugger::Reset() {
  mode_ = RunState::Continue;
  stepDepth_ = 0;
}

}  // namespace kavolt::core
