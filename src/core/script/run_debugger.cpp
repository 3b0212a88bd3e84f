#include "core/script/run_debugger.h"

#include "core/script/script_error.h"
#include "platform/coarse_clock.h"

namespace kavolt::core {

using abi::RunState;
using abi::StatementKind;

// How long a run without breakpoints goes in one file before its controller is asked again, when
// the editor looks for the keys that ask for a break.
constexpr std::chrono::nanoseconds kAskInterval = std::chrono::milliseconds(10);

const abi::RunControllerTable* RunDebugger::Controller() const {
  if (controller_ != nullptr) return controller_;
  if (link_ == nullptr || *link_ == nullptr) return nullptr;
  return (*link_)->runController((*link_)->self);
}

void RunDebugger::Reach(const std::string& file, int line, int depth) {
  if (file.empty() || line <= 0) return;
  const StatementKind kind = KindAt(depth);
  const bool running = kind == StatementKind::Running;
  // After a step, the first statement that runs on asks about breakpoints again.
  if (!running) nextAsk_ = {};
  const Ask ask = running ? AskFor(file) : Ask::Now;
  if (ask == Ask::Not) return;
  const abi::RunControllerTable* controller = Controller();
  if (controller == nullptr) return;
  const std::int32_t answer = controller->statementReached(
      controller->self, file.c_str(), nullptr, nullptr, line, static_cast<std::int32_t>(kind));
  // What the user did while the editor looked for keys or paused is seen from the next statement.
  if (ask == Ask::NowAndAfterBreakpoints || (running && answer != 0)) AskAfterBreakpoints();
  // An answer that only passes the kind back leaves the step as it was.
  const bool passed = kind == StatementKind::StepPending || kind == StatementKind::Stopping;
  if (passed && answer == static_cast<std::int32_t>(kind)) return;
  Follow(answer == 0 ? RunState::Continue : static_cast<RunState>(answer), depth);
}

// A statement that runs on pauses only at a breakpoint or where a break is asked for. Without a
// breakpoint in any open file, the link's controller is asked at the first statement in each file
// reached, where a break asked for pauses, and once an interval, when it looks for the keys.
RunDebugger::Ask RunDebugger::AskFor(const std::string& file) {
  if (controller_ != nullptr || link_ == nullptr || *link_ == nullptr) return Ask::Now;
  const std::chrono::nanoseconds now = platform::CoarseNow();
  if (&file == askedFile_ && now < nextAsk_) return breakpoints_ ? Ask::Now : Ask::Not;
  askedFile_ = &file;
  nextAsk_ = now + kAskInterval;
  return Ask::NowAndAfterBreakpoints;
}

void RunDebugger::AskAfterBreakpoints() {
  const abi::EditorLinkTable* link = link_ != nullptr ? *link_ : nullptr;
  breakpoints_ = link == nullptr || link->hasBreakpoints(link->self) != 0;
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
  askedFile_ = nullptr;
  nextAsk_ = {};
  breakpoints_ = true;
}

}  // namespace kavolt::core
