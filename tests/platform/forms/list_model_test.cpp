#include "platform/forms/list_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "support/sandbox.h"

namespace kavolt::platform::forms {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int kName = 0, kValue = 1, kFixed = 2, kCount = 3;

// A parameter list: an editable name and value, a tick box and an integer column.
class List : public testing::Test {
 protected:
  List() {
    list.InsertColumn(ListColumn::EditBox(0, 0, "Name"));
    list.InsertColumn(ListColumn::EditBox(4, 80, "Value"));
    list.InsertColumn(ListColumn::CheckBox(40, "Fixed"));
    list.InsertColumn(ListColumn(5, 60, "Count"));
    list.OnCellChanged([this](int row, int column, std::string_view text) {
      changes.push_back(std::to_string(row) + ',' + std::to_string(column) + '=' +
                        std::string(text));
    });
  }

  void AddRows(std::initializer_list<std::vector<std::string>> rows) {
    for (const auto& cells : rows) {
      const int row = list.InsertRow();
      for (std::size_t c = 0; c < cells.size(); ++c) list.SetCellText(row, int(c), cells[c]);
    }
    changes.clear();
  }

  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int r = 0; r < list.RowCount(); ++r) texts.emplace_back(list.CellText(r, column));
    return texts;
  }

  ListModel list;
  std::vector<std::string> changes;
};

TEST_F(List, ColumnsDefaultToTextOfTheStandardWidth) {
  const ListColumn plain(0, 0, "");
  EXPECT_EQ(plain.type, 1);
  EXPECT_EQ(plain.width, 120);
  EXPECT_EQ(plain.TextToNumber("12"), std::nullopt);
  EXPECT_EQ(ListColumn(9, 10, "").TextToNumber("12"), std::nullopt);
  EXPECT_EQ(ListColumn(4, 10, "").TextToNumber("2.5e1x"), 25.0);
  EXPECT_EQ(ListColumn(4, 10, "").TextToNumber("abc"), 0.0);
  EXPECT_EQ(ListColumn(5, 10, "").TextToNumber("2.5"), 2.0);

  list.InsertColumn(ListColumn(1, 10, "First"), 0);
  EXPECT_EQ(list.Column(0)->title, "First");
  EXPECT_EQ(list.Column(1)->position, 1);
  EXPECT_EQ(list.Column(4)->position, 4);
  EXPECT_EQ(list.Column(5), nullptr);
}

TEST_F(List, SortsAsTextOrNumbersAndAlternatesOnHeaderClicks) {
  AddRows({{"beta", "10", "1", "3"},
           {"Alpha", "abc", "2", "1"},
           {"gamma", "-2.5", "3", "2"},
           {"alpha", "1e1", "0", "10"}});
  list.OnHeaderClick(kName);
  EXPECT_THAT(Column(kName), ElementsAre("Alpha", "alpha", "beta", "gamma"));
  list.OnHeaderClick(kName);
  EXPECT_THAT(Column(kName), ElementsAre("gamma", "beta", "Alpha", "alpha"));
  list.OnHeaderClick(kName);
  EXPECT_THAT(Column(kName), ElementsAre("Alpha", "alpha", "beta", "gamma"));

  list.SortColumn(kValue, true);  // abc counts as 0; 10 and 1e1 are equal and keep their order
  EXPECT_THAT(Column(kValue), ElementsAre("-2.5", "abc", "1e1", "10"));
  list.SortColumn(kFixed, false);  // by integer value
  EXPECT_THAT(Column(kFixed), ElementsAre("3", "2", "1", "0"));
  list.SortColumn(kCount, true);  // 10 after 3, as a number
  EXPECT_THAT(Column(kCount), ElementsAre("1", "2", "3", "10"));
  for (int r = 0; r < list.RowCount(); ++r) EXPECT_EQ(list.Row(r).number, r);
}

TEST_F(List, SortsByUpToSixtyFourKeysWithTheFirstPrimary) {
  AddRows({{"b", "2"}, {"a", "2"}, {"b", "1"}, {"a", "1"}});
  list.SortByColumns(kName, false, false);
  EXPECT_THAT(list.SortKeys(), ElementsAre(kName));
  EXPECT_THAT(Column(kName), ElementsAre("a", "a", "b", "b"));

  // With the mask, the key just sorted flips its bit, so that the next sort reverses it.
  list.SetDirectionMask(1u << kName | 1u << kValue);
  list.SortByColumns(kValue, true, true);
  list.SortByColumns(kName, true, true);
  EXPECT_THAT(list.SortKeys(), ElementsAre(kValue, kName));
  EXPECT_THAT(Column(kValue), ElementsAre("1", "1", "2", "2"));
  EXPECT_THAT(Column(kName), ElementsAre("a", "b", "a", "b"));
  EXPECT_EQ(list.DirectionMask(), 0u);
  list.SortByColumns(kValue, true, true);  // moves to the end, and so is applied first
  EXPECT_THAT(list.SortKeys(), ElementsAre(kName, kValue));
  EXPECT_THAT(Column(kName), ElementsAre("a", "a", "b", "b"));
  EXPECT_THAT(Column(kValue), ElementsAre("2", "1", "2", "1"));
  EXPECT_EQ(list.LastSortColumn(), kValue);

  for (int c = 0; c < 70; ++c) list.InsertColumn(ListColumn(1, 10, ""));
  for (int c = 0; c < list.ColumnCount(); ++c) list.SortByColumns(c, true, false);
  EXPECT_EQ(list.SortKeys().size(), kMaxSortKeys);
}

TEST_F(List, TicksToggleOnClicksAndOpenNoEditor) {
  AddRows({{"a", "1", "1"}, {"b", "1", "2"}, {"c", "1", ""}});
  EXPECT_FALSE(list.Press(0, kFixed));
  EXPECT_FALSE(list.Press(1, kFixed));
  EXPECT_FALSE(list.Press(2, kFixed));
  EXPECT_THAT(Column(kFixed), ElementsAre("0", "1", "1"));
  EXPECT_FALSE(list.Editing());
  // A double-click is a press and then a second click: two toggles in all.
  list.Press(0, kFixed);
  list.DoubleClick(0, kFixed);
  EXPECT_EQ(list.CellText(0, kFixed), "0");
  EXPECT_THAT(changes, ElementsAre("0,2=0", "1,2=1", "2,2=1", "0,2=1", "0,2=0"));
  EXPECT_TRUE(list.IsChecked(1, kFixed));
  EXPECT_FALSE(list.IsChecked(0, kFixed));
}

TEST_F(List, EditKeepsTheTypedTextExceptOnAHeaderClick) {
  AddRows({{"a", "1"}, {"b", "2"}});
  using Finish = void (*)(ListModel&);
  const std::pair<Finish, const char*> finishes[] = {
      {[](ListModel& l) { l.OnEditorEnter(); }, "typed"},
      {[](ListModel& l) { l.OnEditorEscape(); }, "typed"},
      {[](ListModel& l) { l.OnScroll(); }, "typed"},
      {[](ListModel& l) { l.PressOutside(); }, "typed"},
      {[](ListModel& l) { l.EndEdit(); }, "typed"},
      {[](ListModel& l) { l.OnHeaderClick(kCount); }, "a"},
  };
  for (const auto& [finish, expected] : finishes) {
    list.SetCellText(0, kName, "a");
    ASSERT_TRUE(list.Press(0, kName));
    EXPECT_EQ(list.Editing()->text, "a");
    list.SetEditorText("typed");
    finish(list);
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(list.CellText(0, kName), expected);
  }
  EXPECT_FALSE(list.EndEdit());
  EXPECT_EQ(list.LastEditRow(), 0);
}

TEST_F(List, EditsOnlyWhereTheSelectionAndColumnAllow) {
  AddRows({{"a", "1"}, {"b", "2"}});
  EXPECT_FALSE(list.Press(0, kCount));  // no editor in that column
  EXPECT_FALSE(list.Press(5, kName));
  list.SetSelected(0, true);
  list.SetSelected(1, true);
  EXPECT_FALSE(list.Press(0, kName));
  list.SetSelected(1, false);
  EXPECT_FALSE(list.Press(1, kName));  // one other row is selected
  EXPECT_TRUE(list.Press(0, kName));

  // A read-only cell opens a disabled editor; starting another edit stores the first.
  list.SetReadOnly(0, kValue);
  list.SetEditorText("x");
  ASSERT_TRUE(list.DoubleClick(0, kValue));
  EXPECT_FALSE(list.Editing()->enabled);
  EXPECT_EQ(list.CellText(0, kName), "x");
  list.OnEditorSelChange();  // stores, and stays open
  EXPECT_TRUE(list.Editing());
  EXPECT_THAT(changes, ElementsAre("0,0=x", "0,1=1"));
}

TEST(ListLook, ChoosesTheColoursOfARow) {
  using enum RowColours;
  struct Case {
    ListLook look;
    bool selected, focused;
    RowColours colours;
  };
  const ListLook plain;
  for (const Case& c : std::initializer_list<Case>{
           {plain, false, true, Normal},
           {plain, true, false, Highlighted},
           {{.showSelection = false}, true, true, Normal},
           {{.selectionOnlyWhenFocused = true}, true, false, Normal},
           {{.selectionOnlyWhenFocused = true}, true, true, Highlighted},
           {{.enabledLook = false}, false, true, Greyed},
           {{.enabledLook = false, .selectionOnlyWhenFocused = true}, false, false, Normal},
       }) {
    ListLook look = c.look;
    EXPECT_EQ(ChooseRowColours(look, c.selected, c.focused), c.colours);
  }
  ListLook once{.suppressHighlightOnce = true};
  EXPECT_EQ(ChooseRowColours(once, true, true), Normal);
  EXPECT_EQ(ChooseRowColours(once, true, true), Highlighted);

  EXPECT_EQ(RowHeight({.extraRowHeight = 5}), 18);
  EXPECT_EQ(RowIndent(plain), 0);
  EXPECT_EQ(RowIndent({.imageArea = true, .imageAreaWidth = 4}), 13 + 6);
  EXPECT_EQ(RowIndent({.imageArea = true, .imageAreaWidth = 30}), 36);
}

TEST_F(List, KeepsColumnWidthsAsText) {
  list.LoadColumnWidths("50 60 ");
  EXPECT_EQ(list.SavedColumnWidth(1), 60);
  EXPECT_EQ(list.SavedColumnWidth(2), 120);
  const int widths[] = {51, 61, 71, 81, 91};
  list.KeepWidths(widths);
  EXPECT_EQ(list.SavedWidthsText(), "51 61 71 81 ");

  const test::Sandbox sandbox;
  const std::filesystem::path profile = "fitter.ini";
  EXPECT_TRUE(SaveColumnWidths(list, profile, "Fitter", "Widths"));
  ListModel reloaded;
  LoadColumnWidths(reloaded, profile, "fitter", "widths");
  EXPECT_EQ(reloaded.SavedWidthsText(), "51 61 71 81 ");

  ListModel titled;
  titled.LoadColumnWidths("33");
  const std::vector<std::string> titles{"x", "y"};
  EXPECT_EQ(titled.CreateColumnsFromTitles(titles), 2);
  EXPECT_EQ(titled.Column(0)->width, 33);
  EXPECT_EQ(titled.Column(1)->width, 120);
  EXPECT_EQ(titled.Column(1)->title, "y");
}

TEST_F(List, PrintsEveryRowOrTheSelectedOnesOverPages) {
  for (int r = 0; r < 25; ++r) list.SetCellText(list.InsertRow(), kName, std::to_string(r));
  list.SetCellText(3, kValue, "123456789");
  const PrintMetrics metrics{
      .pageWidth = 1000, .pageHeight = 120, .x = 10, .y = 10, .lineHeight = 10, .charWidth = 5};
  PrintLayout layout = LayOutPrint(list, metrics);
  // Widths in characters: Name 4, Value 9, Fixed 5, Count 5, with 2 between columns.
  EXPECT_THAT(layout.columnLeft, ElementsAre(10, 10 + 6 * 5, 10 + 17 * 5, 10 + 24 * 5));
  ASSERT_EQ(layout.pages.size(), 3u);  // nine rows below each page's heading
  std::vector<int> printed;
  for (const auto& page : layout.pages) printed.insert(printed.end(), page.begin(), page.end());
  std::vector<int> all(25);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_THAT(printed, ElementsAreArray(all));

  auto proportional = metrics;
  proportional.proportional = true;  // offsets 0, 4, 13, 18 of 23 characters across 980
  EXPECT_THAT(LayOutPrint(list, proportional).columnLeft,
              ElementsAre(10, 10 + 980 * 4 / 23, 10 + 980 * 13 / 23, 10 + 980 * 18 / 23));

  list.SetSelected(20, true);
  list.SetSelected(2, true);
  layout = LayOutPrint(list, metrics);
  EXPECT_THAT(layout.pages, ElementsAre(ElementsAre(2, 20)));

  // A page too narrow for the columns' characters prints them smaller, the last one inside it.
  auto narrow = metrics;
  narrow.pageWidth = 120;  // 100 between the margins for 29 characters of 5
  layout = LayOutPrint(list, narrow);
  EXPECT_DOUBLE_EQ(layout.scale, 100.0 / (29 * 5));
  const int lastRight = layout.columnLeft.back() +
                        static_cast<int>(5 * 5 * layout.scale);  // Count is 5 characters wide
  EXPECT_LE(lastRight, narrow.pageWidth - narrow.x);
  EXPECT_EQ(LayOutPrint(list, metrics).scale, 1);
}

}  // namespace
}  // namespace kavolt::platform::forms
