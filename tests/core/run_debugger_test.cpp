// How often a run asks the editor's controller: at every statement where a breakpoint or a step
// may pause it, and otherwise at the first statement of each file and now and then.
#include "core/script/run_debugger.h"

#include <gtest/gtest.h>

#include <string>

namespace kavolt {
namespace {

struct FakeLink {
  FakeLink() {
    controller.self = abi::ToWord(this);
    controller.statementReached = [](abi::Word self, const char* path, const char*, const char*,
                                     std::int32_t, std::int32_t) -> std::int32_t {
      auto& link = *abi::FromWord<FakeLink*>(self);
      ++link.reached;
      link.lastPath = path;
      return 0;
    };
    table.self = abi::ToWord(this);
    table.runController = [](abi::Word self) -> const abi::RunControllerTable* {
      return &abi::FromWord<FakeLink*>(self)->controller;
    };
    table.hasBreakpoints = [](abi::Word self) -> std::int32_t {
      return abi::FromWord<FakeLink*>(self)->breakpoints ? 1 : 0;
    };
  }

  abi::RunControllerTable controller{};
  abi::EditorLinkTable table{};
  const abi::EditorLinkTable* registered = &table;
  bool breakpoints = false;
  int reached = 0;
  std::string lastPath;
};

constexpr int kStatements = 100'000;

TEST(RunDebugger, AsksAtEveryStatementOnlyWhileABreakpointIsSet) {
  FakeLink link;
  core::RunDebugger debugger;
  debugger.AttachLink(&link.registered);
  const std::string file = "loop.kgs";
  const std::string other = "other.kgs";
  for (const bool breakpoints : {false, true}) {
    SCOPED_TRACE(breakpoints);
    link.breakpoints = breakpoints;
    link.reached = 0;
    debugger.Reset();
    for (int i = 0; i < kStatements; ++i) debugger.Reach(file, 2, 1);
    if (breakpoints) {
      EXPECT_EQ(link.reached, kStatements);
    } else {
      EXPECT_GE(link.reached, 1);
      EXPECT_LT(link.reached, kStatements / 100);
    }
    // The first statement in another file is always told, where a break asked for pauses.
    const int before = link.reached;
    debugger.Reach(other, 1, 2);
    EXPECT_EQ(link.reached, before + 1);
    EXPECT_EQ(link.lastPath, other);
  }
}

// A breakpoint that the user sets while the controller has the run is seen at the next statement.
TEST(RunDebugger, ABreakpointSetDuringAQuestionCountsAtOnce) {
  FakeLink link;
  link.controller.statementReached = [](abi::Word self, const char*, const char*, const char*,
                                        std::int32_t, std::int32_t) -> std::int32_t {
    auto& fake = *abi::FromWord<FakeLink*>(self);
    fake.breakpoints = ++fake.reached == 1;
    return 0;
  };
  core::RunDebugger debugger;
  debugger.AttachLink(&link.registered);
  debugger.Reset();
  const std::string file = "loop.kgs";
  debugger.Reach(file, 1, 1);
  debugger.Reach(file, 2, 1);
  EXPECT_EQ(link.reached, 2);
}

}  // namespace
}  // namespace kavolt
