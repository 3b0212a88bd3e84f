#include "editor/edit/smart_indent.h"

#include <gtest/gtest.h>

#include "fake_surface.h"

namespace kavolt::editor {
namespace {

using Lines = std::vector<std::string>;

template <class View>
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
  test::FakeSurface surface;
  View view{surface};
};

struct IndentCase {
  const char* name;
  Lines before;
  TextPos caret;
  std::u32string typed;
  Lines after;
  TextPos caretAfter;
};

const std::vector<IndentCase> kIndentCases = {
    {"after an opening brace", {"if (x) {"}, {8, 0}, U"\r", {"if (x) {", "\t"}, {1, 1}},
    {"after a control line", {"\tif (x)"}, {7, 0}, U"\r", {"\tif (x)", "\t\t"}, {2, 1}},
    {"back after its one statement",
     {"\tif (x)", "\t\ta = 1;"},
     {8, 1},
     U"\r",
     {"\tif (x)", "\t\ta = 1;", "\t"},
     {1, 2}},
    {"after a plain statement", {"\tx = 1;"}, {7, 0}, U"\r", {"\tx = 1;", "\t"}, {1, 1}},
    {"a closing brace typed",
     {"\t{", "\t\tx;", "\t\t"},
     {2, 2},
     U"}",
     {"\t{", "\t\tx;", "\t}"},
     {2, 2}},
    {"a case label",
     {"\tswitch (v) {", "\t\t\tcase 1"},
     {9, 1},
     U":",
     {"\tswitch (v) {", "\tcase 1:"},
     {8, 1}},
    {"an opening brace under a brace", {"\t{", "{"}, {0, 1}, U"{", {"\t{", "\t\t{{"}, {3, 1}},
};

template <class View>
void ExpectIndents() {
  for (const IndentCase& c : kIndentCases) {
    SCOPED_TRACE(c.name);
    Editor<View> e(c.before);
    e.view.MoveCaretTo(c.caret);
    for (char32_t ch : c.typed) e.view.OnCharacter(ch);
    EXPECT_EQ(e.AllLines(), c.after);
    EXPECT_EQ(e.view.GetCaret(), c.caretAfter);
  }
}

TEST(CEditView, IndentsAsTheCodeAboveSays) { ExpectIndents<CEditView>(); }

// Scrivel's blocks are braced as Kavolt C's, and indent by the same rules.
TEST(ScriptEditView, IndentsAsTheCodeAboveSays) { ExpectIndents<ScriptEditView>(); }

// The statements of a section start where its label does.
TEST(ScriptEditView, StartsTheLinesUnderASectionLabelWhereItStarts) {
  Editor<ScriptEditView> e({"[Main]"});
  e.view.MoveCaretTo({6, 0});
  for (char32_t ch : std::u32string(U"\ra = 1")) e.view.OnCharacter(ch);
  EXPECT_EQ(e.AllLines(), (Lines{"[Main]", "a = 1"}));
}

TEST(ScriptEditView, PutsASectionLabelFlushLeft) {
  Editor<ScriptEditView> e({"   "});
  e.view.MoveCaretTo({3, 0});
  e.view.OnCharacter(U'[');
  EXPECT_EQ(e.AllLines(), Lines{"["});
  EXPECT_EQ(e.view.GetCaret(), (TextPos{1, 0}));
}

}  // namespace
}  // namespace kavolt::editor
