#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <optional>
#include <random>

#include "editor/commands.h"
#include "editor/syntax/scanners.h"
#include "editor/view/find_support.h"
#include "editor/view/text_view_core.h"
#include "fake_surface.h"
#include "support/sandbox.h"

namespace kavolt::editor {
namespace {

using test::FakeSurface;

constexpr int kMargin = TextViewCore::kMarginWidth;
constexpr int kW = FakeSurface::kCell.width;
constexpr int kH = FakeSurface::kCell.height;

// A buffer holding the lines, and a focused view of it.
struct Fixture {
  explicit Fixture(const std::vector<std::string>& lines) {
    buffer.InitNew();
    buffer.InsertSegments(nullptr, {0, 0}, lines, nullptr);
    view.AttachBuffer(&buffer);
    view.OnFocus(true);
  }
  Point At(int cell, int row) const { return {kMargin + cell * kW + 1, row * kH + 1}; }

  TextBuffer buffer;
  FakeSurface surface;
  TextViewCore view{surface};
};

std::string RowText(const DisplayRow& row) {
  std::string text;
  for (const TextRun& run : row.runs) text += run.text;
  return text;
}

TEST(TextView, ExpandsTabsToTheNextStop) {
  Fixture f({"abc\td", "abcd\te", "a b\t"});
  EXPECT_EQ(f.view.GetLineWidth(0), 5);  // a tab at column 3 takes one cell
  EXPECT_EQ(f.view.GetLineWidth(1), 9);  // at column 4, four
  EXPECT_EQ(RowText(f.view.PaintRow(1)), "abcd    e");
  f.view.SetShowWhitespace(true);
  EXPECT_EQ(RowText(f.view.PaintRow(2)),
            "a\x16"
            "b\x16");
  EXPECT_EQ(f.view.ExpandTabs(1, 4, 5), "\x16   ");
}

// Widths against a cell-by-cell count, over lines long enough to take the eight-byte steps:
// tabs in the indentation and after text, and characters of two to four bytes across the steps,
// the wide ones (an ideograph, a hangul syllable, a pictograph) two cells as the C library's
// wcwidth counts them, a half-width kana one.
TEST(TextView, LineWidthsMatchACountCellByCell) {
  const std::vector<std::string> pieces = {"\t",
                                           " ",
                                           "a",
                                           "xyz",
                                           "\xc3\xa9",
                                           "\xe2\x82\xac",
                                           "\xf0\x9f\x98\x80",
                                           "0123456789",
                                           "\xe6\x97\xa5",
                                           "\xed\x95\x9c",
                                           "\xef\xbd\xb1"};
  const locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(utf8Locale, locale_t{}) << "no C.UTF-8 locale";
  const locale_t before = uselocale(utf8Locale);
  std::mt19937 random(7);
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    std::string line;
    const int count = static_cast<int>(random() % 12);
    for (int j = 0; j < count; ++j) line += pieces[random() % pieces.size()];
    lines.push_back(line);
  }
  Fixture f(lines);
  ASSERT_TRUE(f.buffer.IsUtf8());
  for (const int tabSize : {4, 3}) {
    f.view.SetTabSize(tabSize);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      int cells = 0;
      std::mbstate_t state{};
      for (std::size_t at = 0; at < lines[i].size();) {
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, lines[i].data() + at, lines[i].size() - at, &state);
        ASSERT_GT(length, 0u);
        cells += character == L'\t' ? tabSize - cells % tabSize : wcwidth(character);
        at += length;
      }
      EXPECT_EQ(f.view.GetLineWidth(i), cells) << i << ": " << lines[i];
    }
  }
  uselocale(before);
  freelocale(utf8Locale);
}

// A wide character takes two cells: the text after it starts two cells on, a click on either
// half places the caret at its nearer side, and the painted run puts it in its own two cells.
TEST(TextView, AWideCharacterTakesTwoCells) {
  Fixture f(
      {"\xe6\x97\xa5\xe6\x9c\xac"
       "ab"});  // 日本ab
  EXPECT_EQ(f.view.GetLineWidth(0), 6);
  EXPECT_EQ(f.view.DisplayColumn({6, 0}), 4);  // before the a
  EXPECT_EQ(f.view.PositionToPoint({3, 0}).x, kMargin + 2 * kW);
  EXPECT_EQ(f.view.PointToPosition(f.At(1, 0), false), (TextPos{0, 0}));
  EXPECT_EQ(f.view.PointToPosition(f.At(2, 0), false), (TextPos{3, 0}));
  EXPECT_EQ(f.view.PointToPosition(f.At(3, 0), true), (TextPos{6, 0}));
  f.view.OnCommand(kLineEndCommand);
  EXPECT_EQ(f.view.GetCaret(), (TextPos{8, 0}));
}

TEST(TextView, CountsCellsByCharacterAndShowsOtherBytesAsCodePage1252) {
  Fixture utf8({"\xc3\xa9t\xc3\xa9", "x"});
  EXPECT_TRUE(utf8.buffer.IsUtf8());
  EXPECT_EQ(utf8.view.GetLineWidth(0), 3);
  EXPECT_EQ(utf8.view.PointToPosition(utf8.At(1, 0), false), (TextPos{2, 0}));
  utf8.view.OnCommand(kCharRight);
  EXPECT_EQ(utf8.view.GetCaret(), (TextPos{2, 0}));
  utf8.view.OnCommand(kTextEnd);
  utf8.view.OnCommand(kLineUp);
  utf8.view.OnCommand(kCharLeft);
  EXPECT_EQ(utf8.view.GetCaret(), (TextPos{0, 0}));

  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("cp1252.txt", "\xe9t\xe9\r\n");
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("cp1252.txt"));
  EXPECT_FALSE(buffer.IsUtf8());
  FakeSurface surface;
  TextViewCore view(surface);
  view.AttachBuffer(&buffer);
  EXPECT_EQ(view.GetLineWidth(0), 3);
  EXPECT_EQ(RowText(view.PaintRow(0)), "\xc3\xa9t\xc3\xa9");
  ASSERT_TRUE(buffer.SaveFile("out.txt"));
  EXPECT_EQ(kavolt::test::ReadFile("out.txt"), "\xe9t\xe9\r\n");
}

struct MoveCase {
  const char* name;
  std::vector<std::string> lines;
  TextPos start;
  std::vector<int> commands;
  TextPos caret;
  TextRange selection;
};

TEST(TextView, NavigationMovesAsTheUserExpects) {
  const std::vector<MoveCase> cases = {
      {"extend then collapse at the end",
       {"0123456789"},
       {5, 0},
       {kCharRight + 1, kCharRight},
       {6, 0},
       {{6, 0}, {6, 0}}},
      {"keeps the desired column",
       {"0123456789", "abc", "0123456789"},
       {6, 0},
       {kLineDown, kLineDown},
       {6, 2},
       {{6, 2}, {6, 2}}},
      {"before a tab from cell 1", {"\tx", "abcdef"}, {1, 1}, {kLineUp}, {0, 0}, {{0, 0}, {0, 0}}},
      {"after a tab from cell 3", {"\tx", "abcdef"}, {3, 1}, {kLineUp}, {1, 0}, {{1, 0}, {1, 0}}},
      {"home twice", {"\tabc"}, {3, 0}, {kLineStart, kLineStart}, {0, 0}, {{0, 0}, {0, 0}}},
      {"home thrice",
       {"\tabc"},
       {3, 0},
       {kLineStart, kLineStart, kLineStart},
       {1, 0},
       {{1, 0}, {1, 0}}},
      {"word right over an empty line",
       {"ab", "", "cd"},
       {2, 0},
       {kWordRight},
       {0, 2},
       {{0, 2}, {0, 2}}},
      {"word right skips the word and blanks",
       {"foo  bar"},
       {0, 0},
       {kWordRight},
       {5, 0},
       {{5, 0}, {5, 0}}},
      {"word left over punctuation", {"a = b->c"}, {7, 0}, {kWordLeft}, {5, 0}, {{5, 0}, {5, 0}}},
      {"left at the start stays", {"ab"}, {0, 0}, {kCharLeft}, {0, 0}, {{0, 0}, {0, 0}}},
      {"right wraps to the next line", {"ab", "c"}, {2, 0}, {kCharRight}, {0, 1}, {{0, 1}, {0, 1}}},
      {"extend by words",
       {"one two"},
       {0, 0},
       {kWordRight + 1, kWordRight + 1},
       {7, 0},
       {{0, 0}, {7, 0}}},
      {"end of text", {"a", "bc"}, {0, 0}, {kTextEnd}, {2, 1}, {{2, 1}, {2, 1}}},
      {"next line start", {"abc", "d"}, {2, 0}, {kNextLineStart}, {0, 1}, {{0, 1}, {0, 1}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.lines);
    f.view.MoveCaretTo(c.start);
    for (int command : c.commands) ASSERT_TRUE(f.view.OnCommand(command));
    EXPECT_EQ(f.view.GetCaret(), c.caret);
    EXPECT_EQ(f.view.GetSelection(), c.selection);
  }
}

TEST(TextView, PagesByTheVisibleLines) {
  std::vector<std::string> lines(50, "line");
  Fixture f(lines);
  f.view.OnCommand(kPageDown);
  EXPECT_EQ(f.view.FirstLine(), 9);
  EXPECT_EQ(f.view.GetCaret().line, 9);
  f.view.OnCommand(kPageUp);
  EXPECT_EQ(f.view.FirstLine(), 0);
  EXPECT_EQ(f.view.GetCaret().line, 0);
}

TEST(TextView, MarginClicksSelectWholeLines) {
  Fixture f({"first", "second", "last"});
  f.view.OnLeftButtonDown({3, 1 * kH + 2}, {});
  f.view.OnLeftButtonUp({3, 1 * kH + 2});
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{0, 1}, {0, 2}}));
  f.view.OnLeftButtonDown({3, 2 * kH + 2}, {});
  f.view.OnLeftButtonUp({3, 2 * kH + 2});
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{0, 2}, {4, 2}}));
  f.view.OnLeftButtonDown({3, 2}, {.control = true});
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{0, 0}, {4, 2}}));
}

TEST(TextView, MouseSelectsAndAPressInsideTheSelectionCollapsesIt) {
  Fixture f({"hello world", "more"});
  f.view.OnLeftButtonDown(f.At(0, 0), {});
  EXPECT_TRUE(f.view.IsMouseSelecting());
  EXPECT_TRUE(f.surface.captured);
  f.view.OnMouseMove(f.At(5, 0));
  f.view.OnLeftButtonUp(f.At(5, 0));
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{0, 0}, {5, 0}}));
  EXPECT_FALSE(f.surface.captured);
  EXPECT_TRUE(f.surface.timers.empty());
  f.view.OnLeftButtonDown(f.At(2, 0), {});
  EXPECT_FALSE(f.view.IsMouseSelecting());
  f.view.OnLeftButtonUp(f.At(2, 0));
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{2, 0}, {2, 0}}));
  f.view.OnDoubleClick(f.At(7, 0));
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{6, 0}, {11, 0}}));
}

TEST(TextView, TheColumnIndicatorCountsEachTabAsTabSizeColumns) {
  Fixture f({"a\t\tb"});
  f.view.MoveCaretTo({4, 0});
  EXPECT_EQ(f.view.PositionIndicatorText(), "Ln 1, Col 11");
  EXPECT_EQ(f.view.LineEndIndicatorText(), "CR LF");
}

TEST(TextView, ScrollBarsFollowTheText) {
  Fixture f({"a", "b"});
  EXPECT_FALSE(f.surface.vertical.enabled);
  std::vector<std::string> many(30, "x");
  f.buffer.InsertSegments(nullptr, {1, 1}, many, nullptr);
  EXPECT_TRUE(f.surface.vertical.enabled);
  f.view.OnWheel(-TextViewCore::kWheelNotch);
  EXPECT_EQ(f.view.FirstLine(), 3);
  f.view.OnWheel(-100 * TextViewCore::kWheelNotch);
  EXPECT_EQ(f.view.FirstLine(), f.view.GetLineCount() - 1);
  f.buffer.DeleteText(nullptr, {1, 0}, {1, 30});
  EXPECT_EQ(f.view.FirstLine(), 0);
  EXPECT_FALSE(f.surface.vertical.enabled);
}

TEST(TextView, TheWidestLineFollowsEveryEdit) {
  Fixture f({"short", "a much longer line", ""});
  std::mt19937 random(7);
  for (int step = 0; step < 300; ++step) {
    const int line = static_cast<int>(random() % f.buffer.GetLineCount());
    const int column = static_cast<int>(random() % (f.buffer.GetLineLength(line) + 1));
    if (random() % 2 == 0) {
      const char* texts[] = {"x", "\t", "\r", "abc\rdefgh\r"};
      f.buffer.InsertText(nullptr, {column, line}, texts[random() % 4], nullptr);
    } else {
      const int end = std::min(f.buffer.GetLineCount() - 1, line + static_cast<int>(random() % 2));
      f.buffer.DeleteText(nullptr, {column, line}, {f.buffer.GetLineLength(end), end});
    }
    int widest = 0;
    for (int l = 0; l < f.buffer.GetLineCount(); ++l) {
      widest = std::max(widest, f.view.DisplayColumn({f.buffer.GetLineLength(l), l}));
    }
    ASSERT_EQ(f.view.GetWidestLine(), widest);
  }
}

// The widest line is kept per block of lines: edits that split blocks, join lines across blocks
// and take away the widest line of a block must each leave it as a count over every line gives.
TEST(TextView, TheWidestLineFollowsEditsAcrossManyLines) {
  std::mt19937 random(11);
  const auto someLine = [&] {
    return std::string(random() % 60, 'w') + (random() % 4 ? "" : "\t");
  };
  std::vector<std::string> lines(1500);
  for (std::string& line : lines) line = someLine();
  Fixture f(lines);
  for (int step = 0; step < 200; ++step) {
    const int line = static_cast<int>(random() % f.buffer.GetLineCount());
    const int column = static_cast<int>(random() % (f.buffer.GetLineLength(line) + 1));
    switch (random() % 3) {
      case 0: {
        std::string pasted = someLine();
        for (int more = static_cast<int>(random() % 400); more > 0; --more) {
          pasted += "\r" + someLine();
        }
        ASSERT_TRUE(f.buffer.InsertText(nullptr, {column, line}, pasted, nullptr));
        break;
      }
      case 1: {
        const int end =
            std::min(f.buffer.GetLineCount() - 1, line + static_cast<int>(random() % 600));
        const int endColumn = static_cast<int>(random() % (f.buffer.GetLineLength(end) + 1));
        if (end == line && endColumn <= column) continue;
        ASSERT_TRUE(f.buffer.DeleteText(nullptr, {column, line}, {endColumn, end}));
        break;
      }
      default:
        if (column == 0) continue;
        ASSERT_TRUE(f.buffer.DeleteText(nullptr, {0, line}, {column, line}));
    }
    int widest = 0;
    for (int l = 0; l < f.buffer.GetLineCount(); ++l)
      widest = std::max(widest, f.view.GetLineWidth(l));
    ASSERT_EQ(f.view.GetWidestLine(), widest) << "step " << step;
  }
}

TEST(TextView, PaintsTheSelectedLineBreakOnlyWithFocus) {
  Fixture f({"ab", "cd"});
  f.view.SetSelection({1, 0}, {1, 1});
  const auto hasBox = [&] {
    for (const Fill& fill : f.view.PaintRow(0).fills) {
      if (fill.colourIndex == 4 && fill.x == kMargin + 2 * kW && fill.width == kW) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasBox());
  f.view.OnFocus(false);
  EXPECT_FALSE(hasBox());
  f.view.SetKeepSelection(true);
  EXPECT_TRUE(hasBox());
  const DisplayRow row = f.view.PaintRow(0);
  ASSERT_EQ(row.runs.size(), 2u);
  EXPECT_FALSE(row.runs[0].selected);
  EXPECT_TRUE(row.runs[1].selected);
  EXPECT_EQ(row.runs[1].x, kMargin + kW);
}

// The box of a selected line break stands after the line's last cell, however the line is
// scrolled, and not at all when the line runs past the right edge.
TEST(TextView, PaintsTheSelectedBreakOfALongLineAfterItsLastCell) {
  std::string euros;
  for (int i = 0; i < 1000; ++i) euros += "\xe2\x82\xac";  // one cell, three bytes each
  Fixture f({euros, "x"});
  f.view.SetSelection({0, 0}, {0, 1});
  const auto boxAt = [&]() -> std::optional<int> {
    for (const Fill& fill : f.view.PaintRow(0).fills) {
      if (fill.colourIndex == 4) return fill.x;
    }
    return std::nullopt;
  };
  EXPECT_EQ(boxAt(), std::nullopt);
  f.view.ScrollToColumn(990);
  EXPECT_EQ(boxAt(), kMargin + 10 * kW);
}

TEST(TextView, PaintsProtectedLinesOnSilverAndWhiteInPrint) {
  Fixture f({"ab", "cd"});
  f.buffer.SetProtected(1, true, true);
  EXPECT_EQ(f.view.PaintRow(1).runs[0].background, 0xC0C0C0u);
  EXPECT_EQ(f.view.PaintRow(0).runs[0].background, 0xFFFFFFu);
  f.view.SetPrinting(true);
  EXPECT_EQ(f.view.PaintRow(1).runs[0].background, 0xFFFFFFu);
  EXPECT_EQ(f.view.PaintRow(5).line, -1);
}

TEST(TextView, SplitterPanesScrollTogether) {
  TextBuffer buffer;
  buffer.InitNew();
  buffer.InsertSegments(nullptr, {0, 0}, std::vector<std::string>(40, std::string(100, 'x')),
                        nullptr);
  FakeSurface s[3];
  PaneGroup group;  // outlives the panes, which leave it as they go
  TextViewCore left(s[0]), right(s[1]), below(s[2]);
  left.SetPaneGroup(&group, 0, 0);
  right.SetPaneGroup(&group, 0, 1);
  below.SetPaneGroup(&group, 1, 0);
  for (TextViewCore* v : {&left, &right, &below}) v->AttachBuffer(&buffer);
  left.OnVerticalScroll(1, 0);
  left.OnHorizontalScroll(1, 0);
  EXPECT_EQ(right.FirstLine(), 1);
  EXPECT_EQ(below.FirstLine(), 0);
  EXPECT_EQ(below.FirstColumn(), 1);
  EXPECT_EQ(right.FirstColumn(), 0);
}

TEST(TextView, MarkersMoveAndShowInTheMargin) {
  std::vector<std::string> lines(40, "x");
  Fixture f(lines);
  f.view.MoveCaretTo({0, 10});
  f.view.OnCommand(kToggleBookmark0 + 3);
  f.view.MoveCaretTo({0, 20});
  f.view.OnCommand(kToggleBookmark0 + 3);
  EXPECT_EQ(f.buffer.FindLineWithFlag(BookmarkMask(3)), 20);
  EXPECT_EQ(f.buffer.GetLineFlags(10), 0u);
  f.view.OnCommand(kToggleUnnamedBookmark);
  f.view.OnCommand(kNextUnnamedBookmark);
  EXPECT_EQ(f.view.GetCaret(), (TextPos{0, 20}));
  f.view.ToggleBreakpoint();
  f.view.ToggleSecondMark();
  EXPECT_EQ(f.buffer.GetLineFlags(20) & (kBreakpoint | kSecondMark), kSecondMark);
  f.view.ToggleBreakpoint();
  EXPECT_EQ(f.buffer.GetLineFlags(20) & (kBreakpoint | kSecondMark), kBreakpoint);
  f.buffer.SetLineFlag(20, BookmarkMask(0), true, true);
  f.view.MarkLineAndGoTo(0, kGoToLine);  // the top row is visible: no scroll
  f.view.MoveCaretTo({0, 20});
  EXPECT_EQ(f.view.PaintRow(20 - f.view.FirstLine()).marginImages,
            (std::vector<int>{13, 12, 5, 1}));
  f.view.OnCommand(kClearBookmarks);
  EXPECT_EQ(f.buffer.GetLineFlags(20), kUnnamedBookmark | kBreakpoint);
  f.view.MoveCaretTo({0, 0});
  f.view.MarkLineAndGoTo(30, kGoToLine);
  EXPECT_EQ(f.view.FirstLine(), 25);
  EXPECT_EQ(f.buffer.FindLineWithFlag(kGoToLine), 30);
  EXPECT_EQ(f.view.GetCaret(), (TextPos{0, 30}));
}

TEST(TextView, ClipboardTextUsesTheLineBreaksOfOtherPrograms) {
  Fixture f({"a", "b"});
  f.view.SelectAll();
  f.view.OnCommand(kCopy);
  EXPECT_EQ(f.surface.clipboard, "a\nb");
  f.surface.clipboard = "x\ny\r\nz";
  EXPECT_EQ(f.view.GetClipboardText(), "x\r\ny\r\nz");
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {

TEST(TextView, RecoloursEveryLineThatABlockCommentOpeningLeaves) {
  Fixture f({"a;", "b;", "c;", "/* x", "d;", "e;", "f;", "*/ g;", "h;"});
  const CScanner scanner;
  f.view.SetScanner(&scanner);
  const auto classOfRow = [&](int row) { return f.view.PaintRow(row).runs.front().colourIndex; };
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(classOfRow(row), kCommentClass);
  EXPECT_EQ(classOfRow(8), kPlainClass);
  ASSERT_TRUE(f.buffer.DeleteText(nullptr, {0, 3}, {2, 3}));
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(classOfRow(row), kPlainClass);
  EXPECT_EQ(f.view.GetLineStartState(8), 0u);
  f.view.EnableColoring(false);
  EXPECT_EQ(classOfRow(3), kPlainClass);
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {

// The class of every cell of a row as painted, and of every byte of each line as the scanner
// gives it when it reads the text from the top.
std::vector<int> PaintedClasses(const DisplayRow& row) {
  std::vector<int> classes;
  for (const TextRun& run : row.runs) classes.insert(classes.end(), run.cells, run.colourIndex);
  return classes;
}

std::vector<std::vector<int>> ScannedClasses(const Scanner& scanner, const TextBuffer& buffer) {
  std::vector<std::vector<int>> lines;
  std::uint32_t state = 0;
  for (std::int32_t line = 0; line < buffer.GetLineCount(); ++line) {
    std::vector<Run> runs;
    const std::string_view text = buffer.GetLine(line);
    state = scanner.ScanLine(state, text, &runs);
    std::vector<int> classes(text.size(), kPlainClass);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::size_t end = i + 1 < runs.size() ? runs[i + 1].start : text.size();
      std::fill(classes.begin() + runs[i].start, classes.begin() + end, runs[i].tokenClass);
    }
    lines.push_back(std::move(classes));
  }
  return lines;
}

// Painting reads the scanner's states of the lines above the rows in sight; a view scrolled
// far down, from cold and after an edit above it, must colour them as a scan from the top does.
TEST(TextView, ColoursTheRowsInSightAsAScanFromTheTopWhereverItIsScrolled) {
  const std::vector<std::string> lines = {"a;", "/* x", "b;",      "*/ c;", "d = 1;", "/* e",
                                          "f;", "g */", "h = 2;",  "i;",    "/* j",   "k;",
                                          "l;", "m;",   "n */ o;", "p;"};
  const CScanner scanner;
  for (const std::int32_t first : {0, 4, 6, 11}) {
    Fixture f(lines);
    f.view.SetScanner(&scanner);
    f.view.ScrollToLine(first);
    const auto check = [&](const char* when) {
      const auto expected = ScannedClasses(scanner, f.buffer);
      const DisplayList list = f.view.Paint(0, f.view.VisibleLines() - 1);
      for (const DisplayRow& row : list.rows) {
        if (row.line < 0) continue;
        EXPECT_EQ(PaintedClasses(row), expected[row.line])
            << when << ", scrolled to " << first << ", line " << row.line;
      }
    };
    check("from cold");
    ASSERT_TRUE(f.buffer.InsertText(nullptr, {0, 0}, "/*", nullptr));
    check("after a comment opens on the first line");
    ASSERT_TRUE(f.buffer.DeleteText(nullptr, {0, 1}, {4, 1}));
    check("after a comment opening is deleted");
    ASSERT_TRUE(f.buffer.InsertText(nullptr, {0, 9}, "/*", nullptr));
    check("after a comment opens among lines that ended alike");
  }
}

TEST(TextView, LoadsPaintsAndSavesALineOfFiftyMegabytes) {
  std::string line;
  line.reserve(50 << 20);
  while (line.size() < (50u << 20)) line += std::string(99, 'q') + ' ';
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("long.c", line);
  TextBuffer buffer;
  ASSERT_TRUE(buffer.LoadFile("long.c"));
  FakeSurface surface;
  TextViewCore view(surface);
  const CScanner scanner;
  view.AttachBuffer(&buffer);
  view.SetScanner(&scanner);
  EXPECT_EQ(view.GetWidestLine(), static_cast<int>(line.size()));
  EXPECT_EQ(RowText(view.PaintRow(0)).size(), static_cast<std::size_t>(view.VisibleColumns() + 1));
  ASSERT_TRUE(buffer.SaveFile("copy.c"));
  EXPECT_TRUE(kavolt::test::ReadFile("copy.c") == line);
}

TEST(TextView, PaintsOnlyTheVisibleCellsOfAVeryLongLine) {
  std::string longLine;
  while (longLine.size() < 2'000'000) longLine += "ab = 12; \xc3\xa9 ";
  Fixture f({longLine});
  const CScanner scanner;
  f.view.SetScanner(&scanner);
  const auto paintedCells = [&] {
    int cells = 0;
    for (const TextRun& run : f.view.PaintRow(0).runs) cells += run.cells;
    return cells;
  };
  EXPECT_LE(paintedCells(), f.view.VisibleColumns() + 2);
  f.view.ScrollToColumn(1'000'000);
  const DisplayRow row = f.view.PaintRow(0);
  ASSERT_FALSE(row.runs.empty());
  EXPECT_LE(paintedCells(), f.view.VisibleColumns() + 2);
  EXPECT_LE(row.runs.front().x, kMargin);
  const TextPos under = f.view.PointToPosition({row.runs.front().x, 1}, false);
  EXPECT_EQ(f.view.DisplayColumn(under), 1'000'000);
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {

TEST(TextView, AutoScrollsWhileSelectingPastTheEdges) {
  Fixture f(std::vector<std::string>(40, std::string(60, 'x')));
  f.view.OnLeftButtonDown(f.At(2, 2), {});
  ASSERT_EQ(f.surface.timers, std::vector<int>{kAutoScrollTimer});
  struct Case {
    Point pointer;
    int firstLine;
    int firstColumn;
  };
  const int bottom = f.surface.client.height;
  const int right = f.surface.client.width;
  for (const Case& c :
       {Case{{100, bottom + 2}, 1, 0}, Case{{100, bottom + 3 * kH}, 4, 0}, Case{{right, 10}, 4, 1},
        Case{{-1, -2}, 3, 0}, Case{{100, -3 * kH}, 0, 0}}) {
    f.surface.pointer = c.pointer;
    f.view.OnTimer(kAutoScrollTimer);
    EXPECT_EQ(f.view.FirstLine(), c.firstLine);
    EXPECT_EQ(f.view.FirstColumn(), c.firstColumn);
  }
  EXPECT_EQ(f.view.GetSelection(), (TextRange{{10, 0}, {2, 2}}));
  f.view.OnFocus(false);  // losing the focus ends the selecting
  EXPECT_FALSE(f.view.IsMouseSelecting());
  EXPECT_TRUE(f.surface.timers.empty());
}

TEST(TextView, ShowsTheCursorForWhatIsUnderThePointer) {
  Fixture f({"select me"});
  f.view.SetSelection({0, 0}, {6, 0});
  EXPECT_EQ(f.view.CursorAt({2, 2}), CursorShape::Margin);
  EXPECT_EQ(f.view.CursorAt(f.At(1, 0)), CursorShape::Arrow);
  EXPECT_EQ(f.view.CursorAt(f.At(8, 0)), CursorShape::Beam);
  EXPECT_EQ(f.view.Find().GetWordAtPoint(f.At(8, 0).x, 1), "me");
  EXPECT_EQ(f.view.Find().GetWordAtPoint(f.At(30, 0).x, 1), std::nullopt);
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {}  // namespace
}  // namespace kavolt::editor
