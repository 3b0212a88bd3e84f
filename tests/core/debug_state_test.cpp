// What the debugger state tells of a paused run, asked through its table while the real
// interpreter waits in a controller of the test's own.
#include "core/editor/debug_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/core.h"
#include "core/script/interpreter.h"
#include "support/session.h"

namespace kavolt {
namespace {

// Pauses at one line: tells the core so, as the editor does, and lets the test look.
struct PausingController {
  core::DebugState* state = nullptr;
  int line = 0;
  std::function<void()> look;
  abi::RunControllerTable table{};

  PausingController() {
    table.self = abi::ToWord(this);
    table.statementReached = [](abi::Word self, const char*, const char*, const char*,
                                std::int32_t line, std::int32_t) -> std::int32_t {
      auto& controller = *abi::FromWord<PausingController*>(self);
      if (line != controller.line) return 0;
      const abi::EditorNoticeTable& notices = controller.state->Notices();
      notices.paused(notices.self, 1);
      controller.look();
      notices.paused(notices.self, 0);
      return 1;
    };
    table.pushRecord = [](abi::Word, const char*, const char*, std::int32_t) {};
    table.popRecord = [](abi::Word, char*, std::int32_t) {};
  }
};

std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

class DebugStateTest : public ::testing::Test {
 protected:
  const abi::DebuggerTable& Debugger() { return *session.core.Debugging().Notices().debugger; }

  // The variables of a frame by name, with their texts.
  std::map<std::string, std::string> Variables(int frame) {
    const abi::DebuggerTable& d = Debugger();
    std::map<std::string, std::string> variables;
    for (int i = 0; i < d.variableCount(d.self, frame); ++i) {
      const abi::DebugValue value = d.variableAt(d.self, frame, i);
      const std::string name = Text(d.name(d.self, value));
      variables[name] = Text(d.text(d.self, value));
    }
    return variables;
  }

  void RunPausedAt(const std::string& script, int line, std::function<void()> look) {
    test::WriteFile(path, script);
    controller.state = &session.core.Debugging();
    controller.line = line;
    controller.look = std::move(look);
    session.core.Script().Debugger().SetController(&controller.table);
    session.core.Script().RunFile(path);
    session.core.Script().Debugger().SetController(nullptr);
  }

  test::Session session;
  std::filesystem::path path = session.sandbox.Folder() / "run.kgs";
  PausingController controller;
};

TEST_F(DebugStateTest, APausedRunListsItsFramesInnermostFirstWithTheirVariables) {
  const abi::DebuggerTable& d = Debugger();
  EXPECT_EQ(d.frameCount(d.self), 0);  // nothing paused
  bool looked = false;
  RunPausedAt(
      "%B = two words\nnewsheet S A B\nS_B[1] = 5\nk = 1.5\nrun.section(, Sub, x y)\n"
      "[Sub]\ntype in;\n",
      7, [&] {
        looked = true;
        ASSERT_EQ(d.frameCount(d.self), 2);
        abi::DebugFrameRecord inner;
        abi::DebugFrameRecord outer;
        ASSERT_EQ(d.frameAt(d.self, 0, &inner), 1);
        ASSERT_EQ(d.frameAt(d.self, 1, &outer), 1);
        EXPECT_EQ(d.frameAt(d.self, 2, &outer), 0);
        EXPECT_EQ(Text(inner.text), "Sub - " + path.string());
        EXPECT_EQ(inner.line, 6);  // from 0
        EXPECT_EQ(Text(outer.path), path.string());
        EXPECT_EQ(outer.line, 4);
        const auto inSub = Variables(0);
        EXPECT_EQ(inSub.at("%1"), "x");
        EXPECT_EQ(inSub.at("%2"), "y");
        EXPECT_EQ(inSub.at("%B"), "two words");
        EXPECT_EQ(inSub.at("k"), "1.5");
        EXPECT_EQ(inSub.at("S_B"), "5");
        EXPECT_FALSE(Variables(1).contains("%1"));
        EXPECT_TRUE(Variables(2).empty());  // no such frame
        const abi::DebugValue k = d.findVariable(d.self, 0, "K");
        EXPECT_EQ(Text(d.text(d.self, k)), "1.5");
        EXPECT_EQ(d.findVariable(d.self, 0, "nothing"), 0);
        const abi::DebugValue rows = d.findVariable(d.self, 0, "S_B");
        EXPECT_EQ(d.elementCount(d.self, rows), 1);
        EXPECT_EQ(Text(d.elementText(d.self, rows, 0)), "5");
        EXPECT_EQ(d.elementText(d.self, rows, 1), nullptr);
        EXPECT_EQ(d.elementCount(d.self, k), 0);
        // Evaluation: text variables, datasets, expressions; what fails gives nothing.
        EXPECT_EQ(Text(d.evaluate(d.self, "%B")), "two words");
        EXPECT_EQ(Text(d.evaluate(d.self, "S_B")), "5");
        EXPECT_EQ(Text(d.evaluate(d.self, "k*2")), "3");
        for (const char* bad : {"1 +", "", "nosuch.member"})
          EXPECT_EQ(d.evaluate(d.self, bad), nullptr) << bad;
      });
  EXPECT_TRUE(looked);
  EXPECT_EQ(session.TakeLog(), "in\n");
  EXPECT_EQ(d.frameCount(d.self), 0);  // and nothing once the run went on
}

// A value that one pause handed out means nothing once the pause is over.
TEST_F(DebugStateTest, ValuesOfAnEarlierPauseAreNoLongerValues) {
  const abi::DebuggerTable& d = Debugger();
  abi::DebugValue kept = 0;
  RunPausedAt("k = 2\ntype $(k)\n", 2, [&] { kept = d.findVariable(d.self, 0, "k"); });
  ASSERT_NE(kept, 0);
  EXPECT_EQ(d.name(d.self, kept), nullptr);
  EXPECT_EQ(d.elementCount(d.self, kept), 0);
  EXPECT_EQ(d.variableCount(d.self, 0), 0);
}

}  // namespace
}  // namespace kavolt
