#include <gtest/gtest.h>

#include "editor/commands.h"
#include "editor/edit/code_edit_view.h"
#include "editor/view/find_support.h"
#include "editor/view/key_bindings.h"
#include "fake_surface.h"
#include "support/sandbox.h"

namespace kavolt::editor {
namespace {

using test::FakeSurface;

constexpr int kMargin = TextViewCore::kMarginWidth;
constexpr int kW = FakeSurface::kCell.width;
constexpr int kH = FakeSurface::kCell.height;

struct Editor {
  explicit Editor(const std::vector<std::string>& lines) {
    buffer.InitNew();
    buffer.InsertSegments(nullptr, {0, 0}, lines, nullptr);
    view.AttachBuffer(&buffer);
    view.OnFocus(true);
  }
  void Type(std::u32string_view text) {
    for (char32_t c : text) view.OnCharacter(c);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.GetLineCount(); ++i) lines.emplace_back(buffer.GetLine(i));
    return lines;
  }
  void Undo() { view.OnCommand(kUndo); }
  static Point At(int cell, int row) { return {kMargin + cell * kW + 1, row * kH + 1}; }

  TextBuffer buffer;
  FakeSurface surface;
  CodeEditView view{surface};
};

using Lines = std::vector<std::string>;

TEST(CodeEditView, TypingGroupsUntilASpace) {
  Editor e({""});
  e.Type(U"abc d");
  EXPECT_EQ(e.Lines(), Lines{"abc d"});
  EXPECT_EQ(e.view.UndoMenuText(), "&Undo Typing");
  EXPECT_EQ(e.view.UndoMenuText(true), "Can't &Redo");
  e.Undo();
  EXPECT_EQ(e.Lines(), Lines{"abc"});
  e.Undo();
  EXPECT_EQ(e.Lines(), Lines{""});
  EXPECT_EQ(e.view.UndoMenuText(), "Can't &Undo");
  EXPECT_EQ(e.view.UndoMenuText(true), "&Redo Typing");
}

TEST(CodeEditView, TypingOverASelectionUndoesInOneStep) {
  Editor e({"hello world"});
  e.view.SetSelection({0, 0}, {5, 0});
  e.Type(U"bye");
  EXPECT_EQ(e.Lines(), Lines{"bye world"});
  e.Undo();
  EXPECT_EQ(e.Lines(), Lines{"hello world"});
}

TEST(CodeEditView, EnterKeepsTheIndentationOfBlanksAndTabsOnly) {
  Editor e({"\t\tcode", " \rx"});
  e.view.MoveCaretTo({6, 0});
  e.Type(U"\r");
  EXPECT_EQ(e.Lines(), (Lines{"\t\tcode", "\t\t", " \rx"}));
  EXPECT_EQ(e.view.GetCaret(), (TextPos{2, 1}));
  EXPECT_FALSE(e.view.HasSelection());
  e.Type(U"y");
  EXPECT_EQ(e.Lines()[1], "\t\ty");
  e.view.MoveCaretTo({3, 2});
  e.Type(U"\r");
  EXPECT_EQ(e.Lines(), (Lines{"\t\tcode", "\t\ty", " \rx", " "}));
}

TEST(CodeEditView, OverwriteReplacesWholeCharacters) {
  Editor e({"a\xc3\xa9z", "next"});
  e.view.OnCommand(kOverwriteCommand);
  e.view.MoveCaretTo({1, 0});
  e.Type(U"b");
  EXPECT_EQ(e.Lines()[0], "abz");
  e.view.MoveCaretTo({3, 0});
  e.Type(U"\u00e8!");
  EXPECT_EQ(e.Lines()[0], "abz\xc3\xa8!");
  e.Type(U"\r");
  EXPECT_EQ(e.Lines(), (Lines{"abz\xc3\xa8!", "next"}));
  EXPECT_EQ(e.view.GetCaret(), (TextPos{0, 1}));
}

TEST(CodeEditView, BlockIndentAndOutdent) {
  Editor e({"0", "1", "2", "a", "b", "c", "6"});
  e.view.SetSelection({1, 3}, {0, 5});
  e.view.OnCommand(kTabCommand);
  EXPECT_EQ(e.Lines(), (Lines{"0", "1", "2", "\ta", "\tb", "c", "6"}));
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{0, 3}, {0, 5}}));
  e.Undo();
  EXPECT_EQ(e.Lines(), (Lines{"0", "1", "2", "a", "b", "c", "6"}));

  Editor out({"      six", "  \ttab", "", "    \tfour", "x"});
  out.view.SetSelection({0, 0}, {1, 4});
  out.view.OnCommand(kBackTabCommand);
  EXPECT_EQ(out.Lines(), (Lines{"  six", "tab", "", "\tfour", "x"}));
}

TEST(CodeEditView, ABlockIndentOfManyLinesIsOneStep) {
  Editor e(Lines(2000, "line"));
  e.view.SelectAll();
  e.view.OnCommand(kTabCommand);
  EXPECT_EQ(e.Lines().front(), "\tline");
  EXPECT_EQ(e.Lines().back(), "\tline");
  e.Undo();
  EXPECT_EQ(e.Lines(), Lines(2000, "line"));
  EXPECT_FALSE(e.buffer.CanUndo());
}

TEST(CodeEditView, TabMovesToStopsWithoutText) {
  Editor e({"ab\tcdefgh"});
  e.view.MoveCaretTo({6, 0});
  e.view.OnCommand(kBackTabCommand);
  EXPECT_EQ(e.view.GetCaret(), (TextPos{3, 0}));  // cell 4, after the tab
  e.view.OnCommand(kBackTabCommand);
  EXPECT_EQ(e.view.GetCaret(), (TextPos{0, 0}));
  e.view.OnCommand(kOverwriteCommand);
  e.view.OnCommand(kTabCommand);
  EXPECT_EQ(e.view.GetCaret(), (TextPos{3, 0}));  // stops just after the tab
  EXPECT_EQ(e.Lines(), Lines{"ab\tcdefgh"});
}

TEST(CodeEditView, DeleteAndBackspaceAtTheEdges) {
  Editor e({"ab", "cd"});
  e.view.MoveCaretTo({0, 1});
  e.view.OnCommand(kBackspaceCommand);
  EXPECT_EQ(e.Lines(), Lines{"abcd"});
  e.view.MoveCaretTo({0, 0});
  e.view.OnCommand(kBackspaceCommand);
  e.view.MoveCaretTo({4, 0});
  e.view.OnCommand(kDeleteCommand);
  EXPECT_EQ(e.Lines(), Lines{"abcd"});
  EXPECT_EQ(e.surface.beeps, 0);
  e.buffer.SetProtected(0, true, false);
  e.view.OnCommand(kBackspaceCommand);
  EXPECT_EQ(e.surface.beeps, 1);
  EXPECT_FALSE(e.view.IsCommandEnabled(kDeleteCommand));
  e.buffer.SetReadOnly(true);
  e.Type(U"x");
  EXPECT_EQ(e.surface.beeps, 2);
  EXPECT_EQ(e.Lines(), Lines{"abcd"});
}

TEST(CodeEditView, CutDeletesOnlyWhatTheClipboardTook) {
  Editor e({"keep me"});
  e.view.SetSelection({0, 0}, {4, 0});
  e.surface.clipboardWorks = false;
  e.view.OnCommand(kCut);
  EXPECT_EQ(e.Lines(), Lines{"keep me"});
  e.surface.clipboardWorks = true;
  e.view.OnCommand(kCut);
  EXPECT_EQ(e.Lines(), Lines{" me"});
  EXPECT_EQ(e.surface.clipboard, "keep");
  e.surface.clipboard = "a\nb";
  e.view.OnCommand(kPaste);
  EXPECT_EQ(e.Lines(), (Lines{"a", "b me"}));
  e.Undo();
  EXPECT_EQ(e.Lines(), Lines{" me"});
}

TEST(CodeEditView, DraggingMovesOrCopiesInOneStep) {
  struct Case {
    KeyState keys;
    Lines after;
  };
  for (const Case& c : {Case{{}, {" cdab", "x"}}, Case{{.control = true}, {"ab cdab", "x"}}}) {
    Editor e({"ab cd", "x"});
    e.view.SetSelection({0, 0}, {2, 0});
    e.surface.onDrag = [&] {
      EXPECT_NE(CodeEditView::ActiveDrag(), nullptr);
      return e.view.OnDrop(Editor::At(5, 0), DropText{"ab", true}, c.keys);
    };
    e.view.OnLeftButtonDown(Editor::At(1, 0), {});
    e.view.OnMouseMove(Editor::At(3, 0));
    EXPECT_EQ(e.Lines(), c.after);
    EXPECT_EQ(e.surface.dragged, "ab");
    e.Undo();
    EXPECT_EQ(e.Lines(), (Lines{"ab cd", "x"}));
  }
}

TEST(CodeEditView, DropsThatInsertNothingMoveNothing) {
  // Into the dragged text from a second pane of the same buffer, and onto a protected line.
  Editor e({"ab cd", "locked"});
  e.buffer.SetProtected(1, true, false);
  FakeSurface otherSurface;
  CodeEditView pane(otherSurface);
  pane.AttachBuffer(&e.buffer);
  for (Point target : {Editor::At(1, 0), Editor::At(2, 1)}) {
    e.view.SetSelection({0, 0}, {3, 0});
    DropEffect answer = DropEffect::Move;
    e.surface.onDrag = [&] {
      answer = pane.OnDrop(target, DropText{"ab ", true}, {});
      return answer;
    };
    e.view.OnLeftButtonDown(Editor::At(1, 0), {});
    e.view.OnMouseMove(Editor::At(4, 0));
    EXPECT_EQ(answer, DropEffect::None);
    EXPECT_EQ(e.Lines(), (Lines{"ab cd", "locked"}));
  }
}

// A drop held at the bottom edge scrolls the view a line at each beat and lands where the
// scrolled view puts it; one that moves off the edge, leaves or lands stops the beat.
TEST(CodeEditView, ADropHeldAtAnEdgeScrollsTheView) {
  std::vector<std::string> lines(40, "line");
  lines[0] = "ab";
  Editor e(lines);
  const Point bottom{Editor::At(1, 0).x, e.surface.client.height - 2};
  const auto beating = [&] { return std::ranges::count(e.surface.timers, kDragScrollTimer) == 1; };
  e.view.OnDragEnter(Editor::At(1, 0), true, {});
  e.view.OnDragOver(bottom, true, {});
  ASSERT_TRUE(beating());
  EXPECT_EQ(e.view.FirstLine(), 0);  // nothing before the first beat
  e.view.OnDragOver({bottom.x + 1, bottom.y}, true, {});
  EXPECT_TRUE(beating());
  for (int beat = 0; beat < 3; ++beat) e.view.OnTimer(kDragScrollTimer);
  EXPECT_EQ(e.view.FirstLine(), 3);
  e.view.OnDragOver(Editor::At(1, 4), true, {});
  EXPECT_FALSE(beating());
  e.view.OnTimer(kDragScrollTimer);  // a beat that was already on its way
  EXPECT_EQ(e.view.FirstLine(), 3);
  e.view.OnDragOver(bottom, true, {});
  e.view.OnDragLeave();
  EXPECT_FALSE(beating());
  e.view.OnDragOver(bottom, true, {});
  EXPECT_EQ(e.view.OnDrop(Editor::At(0, 1), DropText{"x", false}, {}), DropEffect::Move);
  EXPECT_FALSE(beating());
  EXPECT_EQ(e.Lines()[4], "xline");  // the second row in sight, three lines down
  // A view that takes no drop does not scroll for one.
  e.buffer.SetReadOnly(true);
  e.view.OnDragOver(bottom, true, {});
  EXPECT_FALSE(beating());
}

TEST(CodeEditView, DropsFromOtherProgramsBreakLinesAtLineFeeds) {
  Editor e({"x"});
  EXPECT_EQ(e.view.OnDragEnter(Editor::At(0, 0), true, {}), DropEffect::Move);
  EXPECT_TRUE(e.surface.caret.grey);
  EXPECT_EQ(e.view.OnDrop(Editor::At(1, 0), DropText{"a\nb", false}, {}), DropEffect::Move);
  EXPECT_EQ(e.Lines(), (Lines{"xa", "b"}));
  EXPECT_EQ(e.view.GetSelection(), (TextRange{{1, 0}, {1, 1}}));
  EXPECT_FALSE(e.surface.caret.grey);
  EXPECT_EQ(e.view.OnDrop(Editor::At(0, 0), std::nullopt, {}), DropEffect::None);
}

// A text in the code page reaches other programs as UTF-8 and takes their text in its own bytes;
// a character that the code page lacks is refused, and the text stays as it was.
TEST(CodeEditView, ATextInTheCodePageCrossesTheClipboardAsCharacters) {
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("old.txt", "caf\xE9\r\n");
  Editor e({});
  ASSERT_TRUE(e.buffer.LoadFile("old.txt"));
  ASSERT_FALSE(e.buffer.IsUtf8());
  e.view.SetSelection({0, 0}, {0, 1});
  e.view.OnCommand(kCopy);
  EXPECT_EQ(e.surface.clipboard, "caf\u00E9\n");
  e.view.MoveCaretTo({0, 1});
  e.surface.clipboard = "\u20AC \u00FC";
  e.view.OnCommand(kPaste);
  EXPECT_EQ(e.Lines(), (Lines{"caf\xE9", "\x80 \xFC"}));
  e.surface.clipboard = "\u65E5";
  e.view.OnCommand(kPaste);
  EXPECT_EQ(e.surface.beeps, 1);
  EXPECT_EQ(e.view.OnDrop(Editor::At(0, 0), DropText{"\u65E5", false}, {}), DropEffect::None);
  EXPECT_EQ(e.view.OnDrop(Editor::At(0, 0), DropText{"\u00E9", false}, {}), DropEffect::Move);
  EXPECT_EQ(e.Lines(), (Lines{"\xE9"
                              "caf\xE9",
                              "\x80 \xFC"}));
  EXPECT_EQ(e.surface.beeps, 2);
}

// Typing a character that the code page lacks says so in the status bar and leaves it out; the
// rest of the typing goes in.
TEST(CodeEditView, ACharacterTheCodePageLacksIsToldAndTheRestIsTyped) {
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("old.txt", "caf\xE9");
  Editor e({});
  ASSERT_TRUE(e.buffer.LoadFile("old.txt"));
  e.view.MoveCaretTo({4, 0});
  e.Type(U" \u65E5 ok");
  EXPECT_EQ(e.Lines(), Lines{"caf\xE9  ok"});
  EXPECT_EQ(e.surface.beeps, 1);
  EXPECT_EQ(e.surface.status,
            "The file's code page (1252) cannot hold \"\u65E5\" (U+65E5), which was not "
            "typed.");
}

// A drag from a text in the code page into a UTF-8 one carries characters, not the bytes.
TEST(CodeEditView, ADragBetweenEncodingsCarriesCharacters) {
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("old.txt", "caf\xE9");
  Editor old({});
  ASSERT_TRUE(old.buffer.LoadFile("old.txt"));
  Editor fresh({"x"});
  old.view.SetSelection({0, 0}, {4, 0});
  old.surface.onDrag = [&] {
    return fresh.view.OnDrop(Editor::At(1, 0), DropText{old.surface.dragged, true}, {});
  };
  old.view.OnLeftButtonDown(Editor::At(1, 0), {});
  old.view.OnMouseMove(Editor::At(3, 0));
  EXPECT_EQ(fresh.Lines(), Lines{"xcaf\u00E9"});
  EXPECT_EQ(old.Lines(), Lines{""});
}

TEST(CodeEditView, IndentationHelpers) {
  Editor e({"\tif (x) {  // open", "   ", "  }", "\tcase 1:", "next"});
  std::string indent;
  EXPECT_EQ(e.view.GetIndent(0, indent), 1);
  EXPECT_EQ(e.view.GetLastCodeChar(0), '{');
  EXPECT_EQ(e.view.GetLastCodeChar(3), ':');
  EXPECT_EQ(e.view.GetLastCodeChar(4), 0);
  EXPECT_TRUE(e.view.IsBlankLine(1));
  EXPECT_EQ(e.view.FirstNonBlank(2), 2);
  EXPECT_EQ(e.view.GetFirstToken(2), "}");
  EXPECT_EQ(e.view.GetFirstToken(3), "case");
  e.view.MoveCaretTo({0, 2});
  EXPECT_TRUE(e.view.CaretLineStartsWith("}"));
  EXPECT_EQ(e.view.IndentLike(1, 0), (TextPos{2, 2}));
  EXPECT_EQ(e.Lines()[2], "\t\t}");
  EXPECT_EQ(e.view.DeleteLeadingBlanks(2), 2);
  EXPECT_EQ(e.Lines()[2], "}");
}

}  // namespace
}  // namespace kavolt::editor

#include "editor/doc/source_commands.h"

namespace kavolt::editor {
namespace {

TEST(SourceCommands, CommentAndUncommentTheSelectedLines) {
  test::FakeSurface surface;
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "int a;\r\t  b();\r\r//c", nullptr);
  CodeEditView view(surface);
  view.AttachBuffer(&buffer);
  view.SetSelection({2, 0}, {1, 3});
  ASSERT_TRUE(CommentLines(view));
  EXPECT_EQ(buffer.GetText({0, 0}, buffer.EndOfText()), "//int a;\r\n\t  //b();\r\n//\r\n////c");
  ASSERT_TRUE(UncommentLines(view));
  ASSERT_TRUE(UncommentLines(view));
  EXPECT_EQ(buffer.GetText({0, 0}, buffer.EndOfText()), "int a;\r\n\t  b();\r\n\r\nc");

  buffer.SetProtected(1, true, false);
  EXPECT_FALSE(IsSourceCommandEnabled(view, kCommentCommand));
  EXPECT_FALSE(CommentLines(view));
  EXPECT_EQ(buffer.GetLine(0), "int a;");
}

// A definition's line; a name that is no identifier, such as one with the signs of a pattern,
// finds nothing and breaks nothing.
TEST(SourceCommands, FindsTheLineThatDefinesAFunction) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertText(nullptr, {0, 0}, "int x;\rstatic double *scale (int n)\r{\r  scale(2);\r}",
                    nullptr);
  EXPECT_EQ(FindFunctionLine(buffer, "scale"), 1);
  for (const char* name : {"", "missing", "sc.le", "(", "a[", ".*"}) {
    EXPECT_EQ(FindFunctionLine(buffer, name), -1) << name;
  }
}

// What a key does, through the one key table, as the window hands keys over.
TEST(KeyBindings, ReachTheCommands) {
  Editor e({"alpha beta", "beta", "gamma"});
  const auto press = [&e](Key key, bool shift = false, bool control = false) {
    return e.view.OnKey({key, shift, control});
  };
  e.view.MoveCaretTo({2, 0});
  EXPECT_TRUE(press(Key::Enter, false, true));  // Ctrl+Enter: to the next line, no break
  EXPECT_EQ(e.view.GetCaret(), (TextPos{0, 1}));
  EXPECT_EQ(e.Lines(), (Lines{"alpha beta", "beta", "gamma"}));

  EXPECT_TRUE(press(Key::Digit3, true, true));  // Ctrl+Shift+3 sets bookmark 3 on line 1
  EXPECT_NE(e.buffer.GetLineFlags(1) & (1u << 3), 0u);
  e.view.MoveCaretTo({4, 2});
  EXPECT_TRUE(press(Key::Digit3, false, true));  // Ctrl+3 goes back to it
  EXPECT_EQ(e.view.GetCaret(), (TextPos{0, 1}));

  e.view.MoveCaretTo({4, 1});
  EXPECT_TRUE(press(Key::F3, false, true));  // Ctrl+F3: the word at the caret, downwards, wrapping
  EXPECT_EQ(e.view.GetSelection().start, (TextPos{6, 0}));
  EXPECT_TRUE(press(Key::F3, true, true));  // Ctrl+Shift+F3: the selected word, upwards
  EXPECT_EQ(e.view.GetSelection().start, (TextPos{0, 1}));

  e.view.MoveCaretTo({5, 2});
  EXPECT_TRUE(press(Key::Enter));  // Enter breaks the line
  EXPECT_EQ(e.Lines(), (Lines{"alpha beta", "beta", "gamma", ""}));
  EXPECT_TRUE(press(Key::Backspace, false, true));  // Ctrl+Backspace undoes
  EXPECT_EQ(e.Lines(), (Lines{"alpha beta", "beta", "gamma"}));

  EXPECT_TRUE(press(Key::Left, true));  // Shift extends
  EXPECT_EQ(e.view.GetSelection().start, (TextPos{4, 2}));
  EXPECT_FALSE(press(Key::Z));  // a letter is text, for the window to type
}

// The menus show the key that runs a command: the table's key for it runs that command.
TEST(KeyBindings, TheKeyShownForACommandRunsIt) {
  for (const int command :
       std::initializer_list<int>{kCharLeft + 1, kUndo, kCopy, kRepeatFind, kFindSelectedUp,
                                  kToggleUnnamedBookmark, kToggleBookmark0 + 7, kGoToBookmark0}) {
    const std::optional<KeyChord> chord = KeyForCommand(command);
    ASSERT_TRUE(chord) << command;
    EXPECT_EQ(CommandForKey(*chord), command);
  }
  EXPECT_FALSE(KeyForCommand(kSelectAll + 1000));  // no command of the view
}

}  // namespace
}  // namespace kavolt::editor
