#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/edit/code_edit_view.h"
#include "editor/find/replace_pass.h"
#include "editor/syntax/scanners.h"
#include "editor/view/find_support.h"
#include "fake_surface.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor {
namespace {

using test::FakeSurface;
using Lines = std::vector<std::string>;

struct Editor {
  explicit Editor(const Lines& lines) {
    buffer.InitNew();
    buffer.InsertSegments(nullptr, {0, 0}, lines, nullptr);
    view.AttachBuffer(&buffer);
    view.OnFocus(true);
  }
  Lines AllLines() const {
    Lines out;
    for (int i = 0; i < buffer.GetLineCount(); ++i) out.emplace_back(buffer.GetLine(i));
    return out;
  }
  TextBuffer buffer;
  FakeSurface surface;
  CodeEditView view{surface};
};

TEST(Search, FindsOccurrencesAsAsked) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertSegments(nullptr, {0, 0}, {"x+1 ax x_ foo", "Foo FOO foo", "end x"}, nullptr);
  struct Case {
    const char* name;
    const char* text;
    TextPos from;
    std::uint32_t options;
    bool wrap;
    std::optional<TextPos> hit;
  };
  const std::vector<Case> cases = {
      {"whole word before a plus", "x", {0, 0}, kWholeWord, false, TextPos{0, 0}},
      {"whole word skips ax and x_", "x", {1, 0}, kWholeWord, false, TextPos{4, 2}},
      {"ignoring case", "foo", {0, 1}, 0, false, TextPos{0, 1}},
      {"matching case", "foo", {0, 1}, kMatchCase, false, TextPos{8, 1}},
      {"downwards does not wrap by itself", "x+", {1, 0}, 0, false, std::nullopt},
      {"downwards wraps", "x+", {1, 0}, 0, true, TextPos{0, 0}},
      {"upwards: nearest before the column", "foo", {8, 1}, 0, false, TextPos{4, 1}},
      {"upwards: the last on an earlier line", "foo", {0, 1}, 0, false, TextPos{10, 0}},
      {"upwards wraps from the end", "end", {0, 1}, kSearchUp, true, TextPos{0, 2}},
      {"an empty text finds nothing", "", {0, 0}, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool up = std::string_view(c.name).starts_with("upwards");
    EXPECT_EQ(
        Search(buffer, c.text, c.from, c.options | (up ? std::uint32_t{kSearchUp} : 0u), c.wrap),
        c.hit);
  }
  TextBuffer empty;
  empty.InitNew();
  EXPECT_EQ(Search(empty, "a", {0, 0}, 0, true), std::nullopt);
}

TEST(FindSupport, QuickAndRepeatedFindsMoveBothWays) {
  Editor e({"one two one", "two one"});
  e.view.MoveCaretTo({1, 0});
  e.view.OnCommand(kFindSelectedDown);  // the word at the caret
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{8, 0}, {11, 0}}));
  e.view.OnCommand(kFindSelectedDown);
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{4, 1}, {7, 1}}));
  e.view.OnCommand(kFindSelectedUp);
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{8, 0}, {11, 0}}));
  e.view.OnCommand(kFindSelectedUp);
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 0}, {3, 0}}));
  EXPECT_FALSE(e.view.IsCommandEnabled(kRepeatFind));
  const FindSetup setup = e.view.Find().PrepareFind(kSearchUp);
  EXPECT_EQ(setup.text, "one");
  EXPECT_EQ(setup.options & kSearchUp, 0u);
  e.view.OnCommand(kRepeatFind);
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{8, 0}, {11, 0}}));
  e.view.OnCommand(kRepeatFindOtherWay);
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 0}, {3, 0}}));
}

TEST(FindSupport, MatchesBracketsInCodeOnly) {
  Editor e({"f(a, \")\", /* ) */ b)", "{", "  x[1];", "}"});
  const CScanner scanner;
  e.view.SetScanner(&scanner);
  e.view.MoveCaretTo({1, 0});
  e.view.Find().MatchBracket();
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{19, 0}, {20, 0}}));
  e.view.MoveCaretTo({0, 3});
  e.view.Find().MatchBracket();
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 1}, {1, 1}}));
  EXPECT_EQ(e.view.Find().BracketDirection('}', {0, 0}), 0);
  EXPECT_EQ(e.view.Find().BracketDirection('(', {0, 3}), 0);  // the last byte of the text
  EXPECT_EQ(e.view.Find().BracketDirection('(', {0, 0}), 1);
}

TEST(ReplacePass, ReplacesEachOccurrenceOnceAndEnds) {
  struct Case {
    Lines before;
    TextPos caret;
    const char* find;
    const char* replace;
    Lines after;
    int count;
  };
  const std::vector<Case> cases = {
      {{"aa"}, {1, 0}, "a", "aa", {"aaaa"}, 2},
      {{"aa"}, {0, 0}, "a", "aa", {"aaaa"}, 2},
      {{"a", "a"}, {0, 1}, "a", "aa", {"aa", "aa"}, 2},
      {{"x y x", "yx"}, {2, 0}, "x", "z", {"z y z", "yz"}, 3},
      {{"none"}, {0, 0}, "x", "y", {"none"}, 0},
      {{"abcab"}, {2, 0}, "b", "", {"aca"}, 2},
  };
  for (const Case& c : cases) {
    Editor e(c.before);
    e.view.MoveCaretTo(c.caret);
    ReplacePass pass(c.find, c.replace, 0);
    EXPECT_EQ(pass.ReplaceAll(e.view), c.count);
    EXPECT_EQ(e.AllLines(), c.after);
    if (c.count > 0) {
      ASSERT_TRUE(e.buffer.Undo(nullptr));  // one step for all of them
    }
    EXPECT_EQ(e.AllLines(), c.before);
  }
  // More replacements than the undo history keeps steps are still one step.
  const Lines many(TextBuffer::kUndoLimit + 500, "a b");
  Editor e(many);
  ReplacePass pass("a", "cc", 0);
  EXPECT_EQ(pass.ReplaceAll(e.view), TextBuffer::kUndoLimit + 500);
  EXPECT_EQ(e.AllLines().back(), "cc b");
  ASSERT_TRUE(e.buffer.Undo(nullptr));
  EXPECT_EQ(e.AllLines(), many);
}

TEST(ReplacePass, StaysInsideASelectionAndMovesItsEnd) {
  Editor e({"ab", "ab ab", "ab", "ab"});
  e.view.SetSelection({1, 0}, {2, 2});
  const ReplaceSetup setup = e.view.Find().PrepareReplace();
  ASSERT_TRUE(setup.selectionMode);
  ReplacePass pass("ab", "abc", 0);
  pass.SetSelection(setup.selection);
  EXPECT_EQ(pass.ReplaceAll(e.view), 3);
  EXPECT_EQ(e.AllLines(), (Lines{"ab", "abc abc", "abc", "ab"}));
  EXPECT_EQ(pass.Selection().end, (TextPos{3, 2}));
}

TEST(FindSupport, KeepsTheReplaceSelectionInStepWithEdits) {
  Editor e({"a", "b", "c", "d"});
  e.view.SetSelection({0, 1}, {1, 2});
  EXPECT_TRUE(e.view.Find().PrepareReplace().selectionMode);
  e.buffer.InsertText(nullptr, {0, 0}, "new\r", nullptr);
  EXPECT_EQ(e.view.ReplaceSelectionKept(), (TextRange{{0, 2}, {1, 3}}));
  e.view.MoveCaretTo({0, 0});
  e.view.Find().FinishReplacePreparation();
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 2}, {1, 3}}));
  EXPECT_FALSE(e.view.ReplaceSelectionKept());
}

// The dialogs speak characters; a text in the code page is searched and replaced in its bytes.
TEST(ReplacePass, WorksInTheBytesOfATextInTheCodePage) {
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("old.txt", "caf\xE9 caf\xE9");
  Editor e({});
  ASSERT_TRUE(e.buffer.LoadFile("old.txt"));
  e.view.SetSelection({0, 0}, {4, 0});
  EXPECT_EQ(e.view.Find().PrepareFind(0).text, "caf\u00E9");
  e.view.MoveCaretTo({0, 0});
  ReplacePass pass("caf\u00E9", "th\u00E9", 0);
  EXPECT_EQ(pass.ReplaceAll(e.view), 2);
  EXPECT_EQ(e.AllLines(), Lines{"th\xE9 th\xE9"});
  kavolt::test::ScriptedMessenger messenger;
  ReplacePass lacking("th\u00E9", "\u65E5", 0);
  EXPECT_EQ(lacking.ReplaceAll(e.view), 0);
  EXPECT_EQ(e.AllLines(), Lines{"th\xE9 th\xE9"});
  e.view.OnCommand(kRepeatFind);  // the text from the selection is gone now
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_NE(messenger.asked[1].text.find("\"caf\u00E9\""), std::string::npos);
}

TEST(ReplacePass, StepsThroughHitsOneByOne) {
  Editor e({"a b a"});
  ReplacePass pass("a", "c", 0);
  EXPECT_TRUE(pass.FindNext(e.view));
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 0}, {1, 0}}));
  EXPECT_TRUE(pass.Replace(e.view));
  EXPECT_EQ(e.AllLines(), Lines{"c b a"});
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{4, 0}, {5, 0}}));
  e.view.MoveCaretTo({0, 0});  // moving the caret starts a new pass there
  EXPECT_TRUE(pass.FindNext(e.view));
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{4, 0}, {5, 0}}));
}

}  // namespace
}  // namespace kavolt::editor
