#include "editor/debug/run_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "support/session.h"

namespace kavolt::editor {
namespace {

using abi::RunState;
using abi::StatementKind;

// Views with breakpoints, whose pauses answer with the commands queued for them.
class FakeViews : public RunViews {
 public:
  bool ShouldStop(std::string_view path, int line, bool breakRequested) override {
    if (!open.contains(std::string(path))) return false;
    return breakRequested || breakpoints.contains(line);
  }
  std::optional<int> FunctionLine(std::string_view, std::string_view function, bool) override {
    if (function != "Known") return std::nullopt;
    return 20;
  }
  bool PauseAt(std::string_view path, int line) override {
    pauses.emplace_back(std::string(path), line);
    if (!open.contains(std::string(path))) return false;
    if (!commands.empty()) {
      controller->Command(commands.front());
      commands.pop_front();
    }
    return true;
  }
  bool AnyBreakpoint() override { return !breakpoints.empty(); }
  bool TakeBreakKey() override {
    ++keyLooks;
    return std::exchange(breakKey, false);
  }

  RunController* controller = nullptr;
  std::set<std::string> open{"a.c"};
  std::set<int> breakpoints;
  std::deque<RunState> commands;
  std::vector<std::pair<std::string, int>> pauses;
  bool breakKey = false;
  int keyLooks = 0;
};

struct Fixture {
  Fixture() { views.controller = &controller; }
  int Reach(int line, StatementKind kind, const char* path = "a.c") {
    return controller.StatementReached(path, "", "", line, static_cast<int>(kind));
  }
  FakeViews views;
  RunController controller{views};
};

TEST(RunController, PausesAsTheKindSays) {
  Fixture f;
  f.views.breakpoints = {10};
  EXPECT_EQ(f.Reach(abi::kNoLine, StatementKind::StepPending), 4);
  EXPECT_EQ(f.Reach(9, StatementKind::Running), 0);
  f.views.commands = {RunState::StepInto};
  EXPECT_EQ(f.Reach(10, StatementKind::Running), 2);
  EXPECT_EQ(f.Reach(11, StatementKind::StepPending), 4);
  EXPECT_EQ(f.Reach(10, StatementKind::Stopping), 5);  // even on a breakpoint
  f.views.commands = {RunState::Continue};
  EXPECT_EQ(f.Reach(12, StatementKind::StepReached), 1);
  EXPECT_EQ(f.views.pauses, (std::vector<std::pair<std::string, int>>{{"a.c", 10}, {"a.c", 12}}));
  // A pause in a file that cannot be shown goes on.
  EXPECT_EQ(f.Reach(3, StatementKind::Stepping, "gone.c"), 1);
}

TEST(RunController, BreakKeyPausesTheNextStatementInAnOpenFile) {
  Fixture f;
  f.views.breakKey = true;
  EXPECT_EQ(f.Reach(5, StatementKind::Running, "closed.c"), 0);
  EXPECT_EQ(f.controller.State(), RunState::BreakRequested);
  f.views.commands = {RunState::Continue};
  EXPECT_EQ(f.Reach(7, StatementKind::Stopping), 1);  // whatever the kind
  EXPECT_EQ(f.views.pauses.size(), 1u);
}

// Taking the keys handles every waiting event: a tight loop looks now and then, not at every
// statement, and a command makes the next statement look at once.
TEST(RunController, LooksForBreakKeysNowAndThenAndAtOnceAfterACommand) {
  constexpr int kStatements = 100'000;
  Fixture f;
  for (int i = 0; i < kStatements; ++i) f.Reach(5, StatementKind::Running, "closed.c");
  EXPECT_GE(f.views.keyLooks, 1);
  EXPECT_LT(f.views.keyLooks, kStatements / 100);
  const int looks = f.views.keyLooks;
  f.controller.Command(RunState::Continue);
  f.views.breakKey = true;
  EXPECT_EQ(f.Reach(5, StatementKind::Running, "closed.c"), 0);
  EXPECT_EQ(f.views.keyLooks, looks + 1);
  EXPECT_EQ(f.controller.State(), RunState::BreakRequested);
}

TEST(RunController, BreakIsIgnoredWhilePaused) {
  Fixture f;
  f.controller.Command(RunState::Paused);
  f.controller.Command(RunState::BreakRequested);
  EXPECT_EQ(f.controller.State(), RunState::Paused);
}

TEST(RunController, FunctionRecordsReplaceTheHeadAndEmptyPopsGiveNothing) {
  Fixture f;
  EXPECT_EQ(f.controller.PopRecord(), "");
  f.controller.PushRecord("caller", "a.c", 2);
  EXPECT_EQ(f.controller.StatementReached("a.c", "", "Missing", 1, 0), 0);
  EXPECT_EQ(f.controller.StatementReached("a.c", "", "Known", 1, 0), 0);
  ASSERT_EQ(f.controller.Records().size(), 1u);
  EXPECT_EQ(f.controller.Records().front().name, "Known");
  EXPECT_EQ(f.controller.Records().front().line, 22);
  char buffer[4];
  f.controller.Table().popRecord(f.controller.Table().self, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "a.c");
  f.controller.Table().popRecord(f.controller.Table().self, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

// The real interpreter, asking the controller before each statement of a script file.
class ScriptRun : public ::testing::Test {
 protected:
  ScriptRun() {
    views.controller = &controller;
    test::WriteFile(path, R"(type one;
run.section(, Sub);
type three;
[Sub]
type sub1;
type sub2;
)");
    views.open = {path.string()};
    session.core.Script().Debugger().SetController(&controller.Table());
  }
  ~ScriptRun() override { session.core.Script().Debugger().SetController(nullptr); }

  std::vector<int> PausedLines() const {
    std::vector<int> lines;
    for (const auto& pause : views.pauses) lines.push_back(pause.second);
    return lines;
  }

  test::Session session;
  std::filesystem::path path = session.sandbox.Folder() / "run.kgs";
  FakeViews views;
  RunController controller{views};
};

TEST_F(ScriptRun, StepsAndContinues) {
  const struct {
    const char* name;
    std::deque<RunState> commands;
    std::vector<int> paused;
  } cases[] = {
      {"continue", {RunState::Continue}, {2}},
      {"step into", {RunState::StepInto, RunState::StepInto, RunState::Continue}, {2, 5, 6}},
      {"step over", {RunState::StepOver, RunState::Continue}, {2, 3}},
      {"step out", {RunState::StepInto, RunState::StepOut, RunState::Continue}, {2, 5, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    views.pauses.clear();
    views.breakpoints = {2};
    views.commands = c.commands;
    session.core.Script().RunFile(path);
    EXPECT_EQ(PausedLines(), c.paused);
    EXPECT_EQ(session.TakeLog(), "one\nsub1\nsub2\nthree\n");
    EXPECT_TRUE(controller.Records().empty());
  }
}

TEST_F(ScriptRun, StopEndsTheRunAndUnreachedBreakpointsNeverPause) {
  views.breakpoints = {5};
  views.commands = {RunState::Stop};
  EXPECT_THROW(session.core.Script().RunFile(path), core::ScriptError);
  EXPECT_EQ(session.TakeLog(), "one\n");
  EXPECT_TRUE(controller.Records().empty());
  views.pauses.clear();
  views.breakpoints = {4, 40};  // a section header and a line past the end
  session.core.Script().RunFile(path);
  EXPECT_TRUE(views.pauses.empty());
}

}  // namespace
}  // namespace kavolt::editor
