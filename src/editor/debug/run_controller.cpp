#include "editor/debug/run_controller.h"

#include <algorithm>
#include <cstring>

#include "platform/coarse_clock.h"

namespace kavolt::editor {
namespace {

using abi::RunState;
using abi::StatementKind;

constexpr int Value(StatementKind kind) { return static_cast<int>(kind); }
constexpr int Value(RunState state) { return static_cast<int>(state); }

// Often enough that Esc or Pause takes at once for a person, and the windows keep painting.
constexpr std::chrono::nanoseconds kKeyLookInterval = std::chrono::milliseconds(10);

RunController& Self(abi::Word self) { return *abi::FromWord<RunController*>(self); }
std::string_view Text(const char* text) { return text != nullptr ? text : ""; }

void CopyPath(const std::string& path, char* buffer, std::int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  const std::size_t count = std::min(path.size(), static_cast<std::size_t>(length - 1));
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
}

std::int32_t ReachedEntry(abi::Word self, const char* path, const char* context,
                          const char* function, std::int32_t line, std::int32_t kind) {
  RunController& controller = Self(self);
  const bool inFunction = function != nullptr && function[0] != '\0';
  if (const auto answer = controller.PassesUnshown(Text(path), line, kind)) return *answer;
  if (const auto answer = controller.PassesAtOnce(inFunction, line, kind)) return *answer;
  return controller.StatementReached(Text(path), Text(context), Text(function), line, kind);
}

void PushEntry(abi::Word self, const char* text, const char* path, std::int32_t line) {
  Self(self).PushRecord(Text(text), Text(path), line);
}

void PopEntry(abi::Word self, char* buffer, std::int32_t length) {
  CopyPath(Self(self).PopRecord(), buffer, length);
}

void PushFunctionEntry(abi::Word self, const char* path, const char* function, std::int32_t line,
                       std::int32_t resolve) {
  Self(self).PushFunctionRecord(Text(path), Text(function), line, resolve != 0);
}

void MapA(abi::Word, std::int32_t* out, std::int32_t kind, std::int32_t* out2) {
  if (kind != Value(StatementKind::Stepping)) return;
  if (out != nullptr) *out = 2;
  if (out2 != nullptr) *out2 = 1;
}

void MapB(abi::Word, std::int32_t kind, std::int32_t* out, std::int32_t keep) {
  if (out == nullptr) return;
  if (kind == Value(StatementKind::StepReached) || kind == Value(StatementKind::StepPending)) {
    *out = 2;
  } else if (keep != 0) {
    *out = kind;
  }
}

}  // namespace

RunController::RunController(RunViews& views)
    : views_(views), table_{abi::ToWord(this), ReachedEntry, PushEntry, PopEntry, PushFunctionEntry,
                            PopEntry,          MapA,         MapB,      MapA,     MapB} {}

void RunController::Command(RunState state) {
  if (state == RunState::BreakRequested && IsPaused()) return;
  state_ = state;
  nextKeyLook_ = {};
}

int RunController::StatementReached(std::string_view path, std::string_view context,
                                    std::string_view function, int line, int kind) {
  if (line < 0) return kind;
  if (!function.empty()) {
    const auto absolute =
        AbsoluteLine(path, function, line, kind == Value(StatementKind::Stepping));
    if (!absolute) return 0;
    line = *absolute;
    PopRecord();
    records_.push_front({std::string(function), std::string(path), line, true});
  }
  if (!MustPause(path, line, kind)) {
    const bool passes =
        kind == Value(StatementKind::Stopping) || kind == Value(StatementKind::StepPending);
    return passes ? kind : 0;
  }
  return Pause(path, context, line);
}

// Most statements of a run: those that pause only at a breakpoint, where no file holds one.
std::optional<int> RunController::PassesAtOnce(bool inFunction, int line, int kind) {
  if (line < 0 || inFunction || state_ == RunState::BreakRequested) return std::nullopt;
  const bool running = kind == Value(StatementKind::Running);
  if (!running && kind != Value(StatementKind::StepPending)) return std::nullopt;
  if (views_.AnyBreakpoint()) return std::nullopt;
  if (KeyLookDue() && views_.TakeBreakKey() && !IsPaused()) state_ = RunState::BreakRequested;
  return running ? 0 : kind;
}

std::optional<int> RunController::PassesUnshown(std::string_view path, int line, int kind) {
  if (line < 0 || views_.RunsAsShown(path)) return std::nullopt;
  if (KeyLookDue() && views_.TakeBreakKey() && !IsPaused()) state_ = RunState::BreakRequested;
  return kind == Value(StatementKind::Running) ? 0 : kind;
}

std::optional<int> RunController::AbsoluteLine(std::string_view path, std::string_view function,
                                               int line, bool open) {
  const auto start = views_.FunctionLine(path, function, open);
  if (!start) return std::nullopt;
  return line + *start + 1;
}

bool RunController::MustPause(std::string_view path, int line, int kind) {
  if (state_ == RunState::BreakRequested) return ShouldStop(path, line);
  switch (static_cast<StatementKind>(kind)) {
    case StatementKind::Stepping:
    case StatementKind::StepReached:
    case StatementKind::Requested:
      return true;
    case StatementKind::Stopping:
      return false;
    default:
      return ShouldStop(path, line);
  }
}

// Without a view that stops, a waiting Esc or Pause asks for a break.
bool RunController::ShouldStop(std::string_view path, int line) {
  if (views_.ShouldStop(path, line, state_ == RunState::BreakRequested)) return true;
  if (KeyLookDue() && views_.TakeBreakKey() && !IsPaused()) state_ = RunState::BreakRequested;
  return false;
}

// Taking the waiting keys handles every event that waits, which costs thousands of statements:
// the keys are looked at once an interval, and at the first statement after a command.
bool RunController::KeyLookDue() {
  const std::chrono::nanoseconds now = platform::CoarseNow();
  if (now < nextKeyLook_) return false;
  nextKeyLook_ = now + kKeyLookInterval;
  return true;
}

int RunController::Pause(std::string_view path, std::string_view context, int line) {
  if (!context.empty()) PushRecord(context, path, line);
  state_ = RunState::Paused;
  nextKeyLook_ = {};
  const bool shown = views_.PauseAt(path, line);
  if (!shown || IsPaused()) state_ = RunState::Continue;
  const int answer = Value(state_);
  if (!context.empty()) PopRecord();
  return answer;
}

void RunController::PushRecord(std::string_view text, std::string_view path, int line) {
  records_.push_front({std::string(text), std::string(path), line, false});
}

void RunController::PushFunctionRecord(std::string_view path, std::string_view function, int line,
                                       bool resolve) {
  if (resolve) {
    if (const auto absolute = AbsoluteLine(path, function, line, false)) line = *absolute;
  }
  records_.push_front({std::string(function), std::string(path), line, true});
}

std::string RunController::PopRecord() {
  if (records_.empty()) return {};
  std::string path = std::move(records_.front().path);
  records_.pop_front();
  return path;
}

}  // namespace kavolt::editor
