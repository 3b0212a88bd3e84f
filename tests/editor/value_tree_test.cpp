// The layout of values in the variables and watch panes, over a small debugger of the test's own.
#include "editor/debug/value_tree.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "editor/debug/breakpoints.h"
#include "editor/debug/script_words.h"
#include "editor/text/line_flags.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

// Values by number from 1: each with a name, a kind, elements and children.
struct FakeValue {
  std::string name;
  abi::DebugValueKind kind = abi::DebugValueKind::Plain;
  int elements = 0;
  std::vector<int> children;
  std::string attribute;  // its "ID"
};

class FakeDebugger {
 public:
  std::deque<FakeValue> values;
  std::vector<int> variables;
  std::string scratch;

  int Add(FakeValue value) {
    values.push_back(std::move(value));
    return static_cast<int>(values.size());
  }

  const abi::DebuggerTable& Table() {
    table_ = {
        abi::ToWord(this),
        [](abi::Word) { return 0; },
        [](abi::Word, std::int32_t, abi::DebugFrameRecord*) { return 0; },
        [](abi::Word self, std::int32_t) {
          return static_cast<std::int32_t>(Of(self).variables.size());
        },
        [](abi::Word self, std::int32_t, std::int32_t i) {
          return static_cast<abi::DebugValue>(Of(self).variables[i]);
        },
        [](abi::Word, std::int32_t, const char*) { return abi::DebugValue{0}; },
        [](abi::Word self, abi::DebugValue v) { return Of(self).At(v).name.c_str(); },
        [](abi::Word self, abi::DebugValue v) -> const char* {
          FakeDebugger& d = Of(self);
          d.scratch = "v" + d.At(v).name;
          return d.scratch.c_str();
        },
        [](abi::Word self, abi::DebugValue v) {
          return static_cast<std::int32_t>(Of(self).At(v).kind);
        },
        [](abi::Word self, abi::DebugValue v) {
          return static_cast<std::int32_t>(Of(self).At(v).elements);
        },
        [](abi::Word self, abi::DebugValue, std::int32_t i) {
          FakeDebugger& d = Of(self);
          d.scratch = std::to_string(i * i);
          return d.scratch.c_str();
        },
        [](abi::Word self, abi::DebugValue v) {
          return static_cast<std::int32_t>(Of(self).At(v).children.size());
        },
        [](abi::Word self, abi::DebugValue v, std::int32_t i) {
          return static_cast<abi::DebugValue>(Of(self).At(v).children[i]);
        },
        [](abi::Word, abi::DebugValue) { return 0; },
        [](abi::Word, abi::DebugValue, std::int32_t) -> const char* { return nullptr; },
        [](abi::Word, abi::DebugValue, std::int32_t, std::int32_t) { return abi::DebugValue{0}; },
        [](abi::Word self, abi::DebugValue v, const char* name) -> const char* {
          const FakeValue& value = Of(self).At(v);
          return std::string(name) == "ID" && !value.attribute.empty() ? value.attribute.c_str()
                                                                       : nullptr;
        },
        [](abi::Word, abi::DebugValue) { return 0; },
        [](abi::Word, const char*, std::int32_t) {},
        [](abi::Word self, const char* text) -> const char* {
          FakeDebugger& d = Of(self);
          if (std::string(text) == "bad") return nullptr;
          d.scratch = std::string("=") + text;
          return d.scratch.c_str();
        },
    };
    return table_;
  }

 private:
  static FakeDebugger& Of(abi::Word self) { return *abi::FromWord<FakeDebugger*>(self); }
  const FakeValue& At(abi::DebugValue v) const { return values.at(v - 1); }
  abi::DebuggerTable table_{};
};

int Depth(const ValueRow& row) {
  int deepest = 0;
  for (const ValueRow& child : row.children) deepest = std::max(deepest, Depth(child));
  return deepest + 1;
}

// A tree of nodes that nest deeper than the panes open, and an object array that contains itself,
// both stop at the same depth.
TEST(ValueTree, CompoundValuesOpenTenLevelsAndNoFurther) {
  for (const auto kind : {abi::DebugValueKind::TreeNode, abi::DebugValueKind::ObjectArray}) {
    FakeDebugger debugger;
    for (int i = 0; i < 30; ++i) debugger.Add({"node" + std::to_string(i), kind, 0, {i + 2}});
    debugger.values.back().children.clear();
    FakeDebugger loop;
    loop.Add({"self", kind, 0, {1}});  // never ends by itself
    for (FakeDebugger* fake : {&debugger, &loop}) {
      std::vector<ValueRow> rows;
      InsertValue(fake->Table(), 1, rows);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(Depth(rows[0]), kMaxValueDepth + 1);
    }
  }
}

TEST(ValueTree, ElementsStopAtFiveHundredAndTreeNodesShowTheirAttributes) {
  FakeDebugger debugger;
  const int big = debugger.Add({"big", abi::DebugValueKind::Plain, 600});
  const int one = debugger.Add({"one", abi::DebugValueKind::Plain, 1});
  const int leaf = debugger.Add({"leaf", abi::DebugValueKind::TreeNode, 0, {}, "7"});
  const int parent = debugger.Add({"root", abi::DebugValueKind::TreeNode, 0, {leaf}, "1"});
  std::vector<ValueRow> rows;
  for (int value : {big, one, parent}) InsertValue(debugger.Table(), value, rows);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[0].children.size(), 500u);
  EXPECT_EQ(rows[0].children[2].name, "[3]");
  EXPECT_EQ(rows[0].children[2].value, "4");
  EXPECT_TRUE(rows[1].children.empty());  // one element shows no element rows
  EXPECT_EQ(rows[2].value, "ID=1");
  ASSERT_EQ(rows[2].children.size(), 1u);
  EXPECT_EQ(rows[2].children[0].name, "leaf (ID=7)");
  EXPECT_EQ(rows[2].children[0].value, "vleaf");
}

TEST(ValueTree, VariablesSortByTheirFirstTwentyNineCharactersWithoutCase) {
  const std::string stem(29, 'x');
  EXPECT_FALSE(NameBefore(stem + "b", stem + "a"));
  EXPECT_FALSE(NameBefore(stem + "a", stem + "b"));
  EXPECT_TRUE(NameBefore("Alpha", "beta"));
  FakeDebugger debugger;
  debugger.variables = {debugger.Add({"n"}), debugger.Add({"%A"}), debugger.Add({"Data1_B"})};
  std::vector<std::string> names;
  for (const ValueRow& row : VariableRows(debugger.Table(), 0, {})) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"%A", "Data1_B", "n"}));
}

TEST(ValueTree, WatchEntriesKeepTheirExpressionAndState) {
  EXPECT_EQ(FormatWatchEntry({"a|b", true}), "a|b|1");
  const auto entry = ParseWatchEntry("a|b|1");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->expression, "a|b");
  EXPECT_TRUE(entry->expanded);
  for (const char* bad : {"", "|1", "a|2", "a", "a|10"}) EXPECT_FALSE(ParseWatchEntry(bad)) << bad;
  EXPECT_EQ(CollectWatchEntries({{"x", "", 0, true}, {}, {"y"}}),
            (std::vector<std::string>{"x|1", "y|0"}));

  FakeDebugger debugger;
  EXPECT_FALSE(WatchRows(nullptr, {"x|0"}, 0, true));  // no debugger: the pane stays as it is
  const auto script = WatchRows(&debugger.Table(), {"%A|0", "bad|1", "plain|0"}, 0, true);
  ASSERT_TRUE(script);
  ASSERT_EQ(script->size(), 4u);
  EXPECT_EQ((*script)[0].value, "=%A");
  EXPECT_EQ((*script)[1].value, "cannot evaluate bad");
  EXPECT_TRUE((*script)[1].expanded);
  EXPECT_TRUE(script->back().name.empty());  // the input row
  // Outside a script view only what looks like a script's expression is evaluated.
  const auto code = WatchRows(&debugger.Table(), {"plain|0", "a.b|0"}, 0, false);
  EXPECT_EQ((*code)[0].value, "cannot evaluate plain");
  EXPECT_EQ((*code)[1].value, "=a.b");
}

TEST(ValueTree, TipsNameTheWordAndItsValueInEightyCharacters) {
  FakeDebugger debugger;
  EXPECT_EQ(ValueTip(&debugger.Table(), " n "), "n = =n");
  EXPECT_EQ(ValueTip(&debugger.Table(), "bad"), "");
  EXPECT_EQ(ValueTip(&debugger.Table(), std::string(200, 'a')), "");
  EXPECT_EQ(ValueTip(&debugger.Table(), std::string(100, 'a')).size(), kMaxTipLength);
  EXPECT_EQ(ValueTip(nullptr, "n"), "");
}

TEST(ScriptWords, TakeTextVariablesMembersAndTextMembers) {
  struct Case {
    std::string_view line;
    int column;
    std::string_view word;
  } const cases[] = {
      {"type %A now", 6, "%A"},
      {"type %A now", 5, "%A"},
      {"x = stat.ds.mean;", 10, "stat.ds.mean"},
      {"type $(zave.func$)", 9, "zave.func$"},
      {"a..b", 0, "a."},
      {"type $(n)", 7, "n"},
      {"   ", 1, ""},
      {"n", 5, ""},
  };
  for (const Case& c : cases) {
    const WordBounds bounds = ScriptWordAt(c.line, c.column);
    EXPECT_EQ(c.line.substr(bounds.start, bounds.end - bounds.start), c.word)
        << c.line << " at " << c.column;
  }
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {

std::vector<std::int32_t> BreakpointLines(const TextBuffer& buffer) {
  std::vector<std::int32_t> lines;
  for (std::int32_t line = 0; line < buffer.GetLineCount(); ++line) {
    if ((buffer.GetLineFlags(line) & kBreakpoint) != 0) lines.push_back(line);
  }
  return lines;
}

// A breakpoint on a blank line, a brace or a line the compiled code refuses moves down to the next
// statement line, once; one past the last statement line goes.
TEST(CheckBreakpoints, MoveToTheNextStatementLine) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "int f()\r{\r\r  x = 1;\r  // note\r  y = 2;\r}\r\r", nullptr);
  for (std::int32_t line : {1, 2, 5, 7}) buffer.SetLineFlag(line, kBreakpoint, true, false);
  const auto refusesComments = [&](std::int32_t line) {
    return !platform::Trim(buffer.GetLine(line)).starts_with("//");
  };
  const BreakpointCheck check = CheckBreakpoints(buffer, false, refusesComments);
  EXPECT_EQ(BreakpointLines(buffer), (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(check.count, 2);
  EXPECT_TRUE(check.moved);
  // Nothing to move: no notice; every line counts for a kind that stops anywhere.
  EXPECT_FALSE(CheckBreakpoints(buffer, false, refusesComments).moved);
  buffer.SetLineFlag(2, kBreakpoint, true, false);
  const BreakpointCheck everywhere = CheckBreakpoints(buffer, true, nullptr);
  EXPECT_EQ(everywhere.count, 3);
  EXPECT_FALSE(everywhere.moved);
  // Without compiled code no line is a statement line: the breakpoints go.
  EXPECT_EQ(CheckBreakpoints(buffer, false, nullptr).count, 0);
  EXPECT_TRUE(BreakpointLines(buffer).empty());
}

}  // namespace
}  // namespace kavolt::editor
