#include "core/script/run_debugger.h"

#include "core/script/script_error.h"

namespace kavolt::core {

using abi::RunState;
using abi::StatementKind;

const abi::RunControllerTable* RunDebugger::Controller() const {
  if (controller_ != nullptr) return controller_;
  if (link_ == nullptr || *link_ == nullptr) return nullptr;
  return (*link_)->runController((*link_)->self);
}

void RunDebugger::Reach(const std::string& file, int line, int depth) {
  if (file.empty() || line <= 0) return;
  const abi::RunControllerTable* controller = Controller();
  if (controller == nullptr) return;
  const StatementKind kind = KindAt(depth);
  const std::int32_t answer = controller->statementReached(
      controller->self, file.c_str(), nullptr, nullptr, line, static_cast<std::int32_t>(kind));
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
  const abi::RunControllerTable* controller = Controller();
  pushed_.push_back(controller);
  if (controller != nullptr)
    controller->pushRecord(controller->self, section.c_str(), file.c_str(), line);
}

// The record goes from the controller that got it, if that is still the one.
void RunDebugger::Leave() {
  const abi::RunControllerTable* controller = pushed_.empty() ? nullptr : pushed_.back();
  if (!pushed_.empty()) pushed_.pop_back();
  if (controller != nullptr && controller == Controller())
    controller->popRecord(controller->self, nullptr, 0);
}

void RunDebugger::Reset() {
  mode_ = RunState::Continue;
  stepDepth_ = 0;
}

}  // namespace kavolt::core
