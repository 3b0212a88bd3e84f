// The property controls as a person uses them, in the example program's grid. The program prints
// a line for each edit that ends: the row's label, its value, the value's text and whether the row
// is now marked as changed.
#include <algorithm>
#include <set>

#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class PropertyGrid : public Journey {
 protected:
  Program& OpenGrid() {
    Program& grid = Start("example-property-grid");
    Step("open the grid");
    Expect(grid, {"list item", "Integer"});
    Picture(grid, {"filler", "Property grid"}, "property-grid");
    return grid;
  }

  // Waits until the program has printed `count` lines, and answers the last one.
  std::string LineOfEdit(Program& grid, std::size_t count) {
    std::vector<std::string> lines;
    ExpectState(
        [&] {
          lines.clear();
          std::istringstream output(grid.Itself().Output());
          for (std::string line; std::getline(output, line);) lines.push_back(line);
          return lines.size() >= count;
        },
        std::to_string(count) + " edits to end");
    return lines[count - 1];
  }

  // The person clicks an entry of the open list of the grid's editor, a combo box that is named by
  // the entry it shows.
  void ChooseEntry(Program& grid, const std::string& row, std::size_t entry) {
    const Accessible list = Expect(grid, {"combo box", ""}).Find({"list", ""}).value();
    std::vector<Accessible> entries;
    ExpectState(
        [&] {
          entries = list.FindAll({"list item", ""});
          return entries.size() > entry;
        },
        "the list of " + row + " to show");
    const Box place = entries[entry].Place().value();
    You().Click(place.CentreX(), place.CentreY());
  }
};

// The colours along the middle line of a place on the screen.
std::vector<std::uint32_t> MiddleLine(Desktop& screen, const Box& place) {
  std::vector<std::uint32_t> colours;
  for (int x = place.x + 2; x < place.x + place.width - 2; ++x) {
    colours.push_back(screen.ColourAt(x, place.CentreY()));
  }
  return colours;
}

constexpr std::uint32_t kRed = 0xFF0000;

TEST_F(PropertyGrid, AnIntegerKeepsItsValueWhenItsEditorIsLeft) {
  Program& grid = OpenGrid();
  Step("open the integer's editor and press Enter");
  ClickOn(grid, {"list item", "Integer"});
  ExpectKeyboardIn(grid, {"text", "Integer"});
  You().Key("Return");
  EXPECT_EQ(LineOfEdit(grid, 1), "Integer\t-7\t4294967289\tunchanged");
  Step("open it again and leave it for another row");
  ClickOn(grid, {"list item", "Integer"});
  ExpectKeyboardIn(grid, {"text", "Integer"});
  ClickOn(grid, {"list item", "Text"});
  EXPECT_EQ(LineOfEdit(grid, 2), "Integer\t-7\t4294967289\tunchanged");
}

TEST_F(PropertyGrid, EscapeLeavesAnEditWithoutChangingTheValue) {
  Program& grid = OpenGrid();
  Step("type into the text and press Escape");
  ClickOn(grid, {"list item", "Text"});
  ExpectKeyboardIn(grid, {"text", "Text"});
  You().Type(" typed");
  You().Key("Escape");
  ExpectGone(grid, {"text", "Text"});
  EXPECT_EQ(LineOfEdit(grid, 1), "Text\t0\tSample text\tunchanged");
}

TEST_F(PropertyGrid, TabTakesTheTypedValue) {
  Program& grid = OpenGrid();
  Step("type a new integer and press Tab");
  ClickOn(grid, {"list item", "Integer"});
  ExpectKeyboardIn(grid, {"text", "Integer"});
  You().Key("ctrl+a");
  You().Type("12");
  You().Key("Tab");
  EXPECT_EQ(LineOfEdit(grid, 1), "Integer\t12\t12\tchanged");
}

TEST_F(PropertyGrid, DrawnListsOpenOnAClickAndChooseOnTheNext) {
  Program& grid = OpenGrid();
  const std::string rows[] = {"Colour", "Symbol", "Line end", "Fill pattern", "Font"};
  std::size_t edits = 0;
  for (const std::string& row : rows) {
    Step("click " + row + ", then its fourth entry");
    ClickOn(grid, {"list item", row});
    ChooseEntry(grid, row, 3);
    ExpectGone(grid, {"combo box", ""});
    const std::string line = LineOfEdit(grid, ++edits);
    EXPECT_TRUE(line.starts_with(row + "\t")) << line;
    EXPECT_TRUE(line.ends_with("\tchanged")) << line;
    if (row != "Font") {
      EXPECT_TRUE(line.starts_with(row + "\t3\t")) << line;
    }
  }
}

TEST_F(PropertyGrid, ADrawnListChoosesWhereAPressIsDraggedAndReleased) {
  Program& grid = OpenGrid();
  Step("press on Symbol, drag to its fourth entry and release there");
  const Box cell = Expect(grid, {"list item", "Symbol"}).Place().value();
  You().MoveTo(cell.CentreX(), cell.CentreY());
  You().Press();
  // The list opens on the symbol held, and its combo box is named by it.
  const Accessible list = Expect(grid, {"combo box", "Circle"}).Find({"list", ""}).value();
  std::vector<Accessible> entries;
  ExpectState(
      [&] {
        entries = list.FindAll({"list item", ""});
        return entries.size() > 3;
      },
      "the list to show");
  const Box entry = entries[3].Place().value();
  You().MoveTo(entry.CentreX(), entry.CentreY());
  You().Release();
  EXPECT_EQ(LineOfEdit(grid, 1).substr(0, 9), "Symbol\t3\t");
}

TEST_F(PropertyGrid, TheFontSizeArrowOpensItsSuggestions) {
  Program& grid = OpenGrid();
  Step("open the font size's editor and click its arrow");
  ClickOn(grid, {"list item", "Font size"});
  // A combo box that takes typing is named by its text: the grid's one editor is the one there.
  const Box field = Expect(grid, {"combo box", "10"}).Place().value();
  You().Click(field.x + field.width - field.height / 2, field.CentreY());
  Step("choose 14 among the suggestions");
  const Accessible list = Expect(grid, {"combo box", ""}).Find({"list", ""}).value();
  std::optional<Accessible> entry;
  ExpectState(
      [&] {
        entry = list.Find({"list item", "14"});
        return entry.has_value();
      },
      "the suggestions to show");
  const Box place = entry->Place().value();
  You().Click(place.CentreX(), place.CentreY());
  EXPECT_EQ(LineOfEdit(grid, 1), "Font size\t14\t14\tchanged");
}

TEST_F(PropertyGrid, CellsAndEditorsShowWhatTheirItemsHold) {
  Program& grid = OpenGrid();
  Step("rows of items edited elsewhere that draw nothing are empty");
  for (const std::string row : {"Integers", "Doubles", "Not in place"}) {
    const auto line = MiddleLine(Screen(), Expect(grid, {"list item", row}).Place().value());
    EXPECT_EQ(std::ranges::count(line, line.front()), std::ssize(line)) << row;
  }

  Step("the open colour list shows the colour held, red, in its field");
  ClickOn(grid, {"list item", "Colour"});
  const Box field = Expect(grid, {"combo box", "Red"}).Place().value();
  ExpectState([&] { return std::ranges::count(MiddleLine(Screen(), field), kRed) > 0; },
              "red in the field of the open list");
  You().Key("Escape");
  ExpectGone(grid, {"combo box", "Red"});

  Step("the rows are typed through their mask, which takes no letters");
  ClickOn(grid, {"list item", "Rows"});
  ExpectKeyboardIn(grid, {"text", "Rows"});
  You().Key("ctrl+a");
  You().Type("00x7020\n");
  EXPECT_EQ(LineOfEdit(grid, 2), "Rows\t7\t007 - 020\tchanged");

  Step("the bar is one entry of the character list");
  ClickOn(grid, {"list item", "Character"});
  ExpectKeyboardIn(grid, {"combo box", ""});  // a combo box is named by the entry it shows
  You().Type("|");
  EXPECT_EQ(LineOfEdit(grid, 3), "Character\t91\t91\tchanged");
}

// The range's row is edited in its own dialog: the person unticks the automatic start, types the
// ends and confirms, and the row takes the range typed. While the dialog is open the row keeps
// showing its range, seen once the dialog is moved off it.
TEST_F(PropertyGrid, TheRangeEditorSetsTheRange) {
  Program& grid = OpenGrid();
  Step("open the range's editor");
  ClickOn(grid, {"list item", "Range"});
  const Box dialog = Expect(grid, {"dialog", "Range"}).Place().value();
  Step("move the dialog off the row, which still shows its range");
  constexpr int kTitleBarAbove = 8;  // the middle of the frame's title bar, above the dialog
  const int titleBar = dialog.y - kTitleBarAbove;
  You().Drag(dialog.CentreX(), titleBar, dialog.CentreX(), titleBar + 2 * dialog.height);
  const Box row = Expect(grid, {"list item", "Range"}).Place().value();
  ExpectState(
      [&] {
        const auto line = MiddleLine(Screen(), row);
        return std::set<std::uint32_t>(line.begin(), line.end()).size() > 2;
      },
      "the range's text in its row");
  Step("untick the automatic start, type the ends and confirm");
  ClickOn(grid, {"check box", "Auto"});  // the start's, the first of the two
  TypeInto(grid, {"text", "From"}, "5");
  TypeInto(grid, {"text", "To"}, "20");
  ClickOn(grid, {"push button", "OK"});
  ExpectGone(grid, {"dialog", "Range"});
  const std::string line = LineOfEdit(grid, 1);
  EXPECT_TRUE(line.starts_with("Range\t")) << line;
  EXPECT_TRUE(line.ends_with("\t[5:20]\tchanged")) << line;
}

// The colour menu's row opens the menu under its cell; "Custom" goes on to the colour dialog. The
// menu is a popup, which the bus does not list: the person sees it cover the row below and picks
// from it with the keys.
TEST_F(PropertyGrid, TheColourMenuPicksAValueAndCustomAsksForTheColour) {
  Program& grid = OpenGrid();
  const auto pick = [&](const std::string& what, int downs) {
    Step("pick " + what + " from the colour menu");
    const Box below = Expect(grid, {"list item", "Symbol"}).Place().value();
    const std::vector<std::uint32_t> before = MiddleLine(Screen(), below);
    ClickOn(grid, {"list item", "Colour menu"});
    ExpectState([&] { return MiddleLine(Screen(), below) != before; }, "the menu to open");
    for (int i = 0; i < downs; ++i) You().Key("Down");
    You().Key("Return");
  };
  pick("None", 1);
  EXPECT_EQ(LineOfEdit(grid, 1), "Colour menu\t-4\t4294967292\tchanged");
  pick("Custom", 4);
  Step("confirm the colour dialog");
  ExpectKeyboardIn(grid, {"dialog", "Select Color"});
  You().Key("Return");
  // The dialog starts at the last custom colour, black: an RGB value is 0x1000000 plus the colour.
  EXPECT_EQ(LineOfEdit(grid, 2), "Colour menu\t16777216\t16777216\tchanged");
}

// The custom colour's swatch in its cell opens the colour dialog; the colour typed there becomes
// the row's custom colour, an RGB value: 0x1000000 plus the colour with red in the low byte.
TEST_F(PropertyGrid, TheCustomSwatchTakesTheColourChosenInTheDialog) {
  Program& grid = OpenGrid();
  Step("click the custom colour's swatch");
  const Box cell = Expect(grid, {"list item", "Advanced colour"}).Place().value();
  constexpr int kIntoTheSwatch = 12;
  You().Click(cell.x + kIntoTheSwatch, cell.CentreY());
  Step("type red into the colour dialog and confirm");
  TypeInto(grid, {"text", "HTML:"}, "#ff0000\n");
  ExpectGone(grid, {"dialog", "Select Color"});
  const std::string line = LineOfEdit(grid, 1);
  EXPECT_TRUE(line.starts_with("Advanced colour\t16777471\t")) << line;
  EXPECT_TRUE(line.ends_with("\tchanged")) << line;
}

// The rows as the keys see them: the one that has the keyboard, by its label.
class PropertyGridKeys : public PropertyGrid {
 protected:
  std::string RowWithTheKeys(Program& grid) {
    for (const Accessible& row : Expect(grid, {"list", "Property grid"}).FindAll({"list item", ""}))
      if (row.Focused()) return row.Name();
    return {};
  }

  // Presses Down until the row has the keys.
  void GoDownTo(Program& grid, const std::string& row) {
    Step("go down to " + row);
    constexpr int kMostRows = 40;
    for (int i = 0; i < kMostRows && RowWithTheKeys(grid) != row; ++i) {
      const std::string from = RowWithTheKeys(grid);
      You().Key("Down");
      ExpectState([&] { return RowWithTheKeys(grid) != from; }, "the keys to leave " + from);
    }
    ExpectState([&] { return RowWithTheKeys(grid) == row; }, row + " to have the keys");
  }

  // Opens the row's drawn list with F2 and answers its editor once the list shows.
  Accessible OpenList(Program& grid) {
    You().Key("F2");
    const Accessible combo = Expect(grid, {"combo box", ""});
    ExpectState(
        [&] {
          const auto list = combo.Find({"list", ""});
          return list && !list->FindAll({"list item", ""}).empty();
        },
        "the list to show");
    return combo;
  }

  std::size_t edits_ = 0;
  // Waits for the line of the next edit.
  std::string NextEdit(Program& grid) { return LineOfEdit(grid, ++edits_); }
};

struct TypedEdit {
  const char* row;
  const char* open;  // the key that opens the editor
  const char* typed;
  const char* line;  // what the program prints for the edit
};

// Every kind of item that the grid edits is changed with the keys alone: F2, Enter and Space open
// a row's editor, Enter takes what is typed (in a list of suggestions too, where the value is none
// of them), Tab takes it and goes on to the next row, and a drawn list opens on the entry held, so
// that Down goes to the one after it. The rows' values are on the bus as their text.
TEST_F(PropertyGridKeys, EveryKindOfItemChangesWithKeysAlone) {
  Program& grid = OpenGrid();
  Step("the grid has the keys, and its rows tell their values");
  ExpectKeyboardIn(grid, {"list", "Property grid"});
  for (const auto& [row, value] : {std::pair{"Colour", "Red"},
                                   {"Number", "3.25"},
                                   {"Scale", "Logarithmic"},
                                   {"Colour menu", "Increment"}}) {
    EXPECT_EQ(Expect(grid, {"list item", row}).Text(), value) << row;
  }

  const TypedEdit typed[] = {
      {"Text", "F2", "Typed", "Text\t0\tTyped\tchanged"},
      {"Integer", "Return", "12", "Integer\t12\t12\tchanged"},
      {"Icon", "space", "5", "Icon\t5\t5\tchanged"},
      {"Drop-down integer", "F2", "7", "Drop-down integer\t7\t7\tchanged"},
      {"Font size", "Return", "13", "Font size\t13\t13\tchanged"},
      {"Number", "F2", "6.5", "Number\t0\t6.5\tchanged"},
      {"Drop-down number", "F2", "0.75", "Drop-down number\t0\t0.75\tchanged"},
      {"Line thickness", "F2", "2.5", "Line thickness\t0\t2.5\tchanged"},
      {"Size", "F2", "Col(offset 7)", "Size\t0\tCol(offset 7)\tchanged"},
      {"Rows", "F2", "010030", "Rows\t10\t010 - 030\tchanged"},
  };
  for (const TypedEdit& edit : typed) {
    GoDownTo(grid, edit.row);
    Step(std::string("type a new value into ") + edit.row + " and press Enter");
    You().Key(edit.open);
    ExpectState([&] { return RowWithTheKeys(grid) != edit.row; }, "the editor to take the keys");
    You().Key("ctrl+a");
    You().Type(edit.typed);
    You().Key("Return");
    EXPECT_EQ(NextEdit(grid), edit.line);
    ExpectState([&] { return RowWithTheKeys(grid) == edit.row; }, "the grid to have the keys");
    if (edit.row == std::string("Text")) {
      Step("type into the masked text and press Tab");
      GoDownTo(grid, "Masked text");
      You().Key("Return");
      ExpectState([&] { return RowWithTheKeys(grid).empty(); }, "the editor to take the keys");
      You().Key("ctrl+a");
      You().Type("B-7");
      You().Key("Tab");
      EXPECT_EQ(NextEdit(grid), "Masked text\t0\tB-7\tchanged");
      ExpectState([&] { return RowWithTheKeys(grid) == "Composite"; }, "Tab to the next row");
      Step("Space turns the flag");
      GoDownTo(grid, "Flag");
      You().Key("space");
      EXPECT_EQ(NextEdit(grid), "Flag\t0\t0\tchanged");
    }
  }
  Step("Escape after Enter keeps the typed value");
  You().Key("Escape");
  EXPECT_EQ(Expect(grid, {"list item", "Drop-down integer"}).Text(), "7");
  EXPECT_EQ(Expect(grid, {"list item", "Number"}).Text(), "6.5");

  GoDownTo(grid, "Range");
  Step("set the end of the range in its dialog with the keys");
  You().Key("F2");
  ExpectKeyboardIn(grid, {"dialog", "Range"});
  constexpr int kMostFields = 12;
  for (int i = 0; i < kMostFields && !Expect(grid, {"text", "To"}).Focused(); ++i) You().Key("Tab");
  ExpectKeyboardIn(grid, {"text", "To"});
  You().Key("ctrl+a");
  You().Type("20");
  You().Key("Return");
  EXPECT_EQ(NextEdit(grid), "Range\t0\t[1*:20]\tchanged");

  const std::pair<const char*, const char*> lists[] = {{"Scale", "Scale\t2\t2\tchanged"},
                                                       {"Indexed", "Indexed\t1\t1\tchanged"}};
  for (const auto& [row, line] : lists) {
    GoDownTo(grid, row);
    Step(std::string("choose the next entry of ") + row);
    You().Key("F2");
    ExpectState([&] { return RowWithTheKeys(grid).empty(); }, "the list to take the keys");
    You().Key("Down");
    EXPECT_EQ(NextEdit(grid), line);
  }
  GoDownTo(grid, "Character");
  Step("type the character B");
  You().Key("F2");
  ExpectState([&] { return RowWithTheKeys(grid).empty(); }, "the list to take the keys");
  You().Type("B");
  EXPECT_EQ(NextEdit(grid), "Character\t33\t33\tchanged");

  const std::pair<const char*, const char*> drawn[] = {
      {"Colour", "Colour\t2\t2\tchanged"},
      {"Line end", "Line end\t2\t2\tchanged"},
      {"Fill pattern", "Fill pattern\t6\t6\tchanged"},
      {"Line end offset", "Line end offset\t103\t103\tchanged"},
  };
  for (const auto& [row, line] : drawn) {
    GoDownTo(grid, row);
    Step(std::string("open ") + row + ", go to the entry after the one held and press Enter");
    OpenList(grid);
    You().Key("Down");
    You().Key("Return");
    EXPECT_EQ(NextEdit(grid), line);
    if (row == std::string("Colour")) {
      GoDownTo(grid, "Advanced colour");
      Step("open the advanced colour, go up from its custom colour and press Enter");
      OpenList(grid);
      You().Key("Up");
      You().Key("Return");
      EXPECT_EQ(NextEdit(grid), "Advanced colour\t23\t23\tchanged");  // the last of the palette
      GoDownTo(grid, "Colour menu");
      Step("open the colour menu with F2 and pick None");
      const Box below = Expect(grid, {"list item", "Symbol"}).Place().value();
      const std::vector<std::uint32_t> before = MiddleLine(Screen(), below);
      You().Key("F2");
      ExpectState([&] { return MiddleLine(Screen(), below) != before; }, "the menu to open");
      You().Key("Down");
      You().Key("Return");
      EXPECT_EQ(NextEdit(grid), "Colour menu\t-4\t4294967292\tchanged");
      GoDownTo(grid, "Symbol");
      Step("Tab in the open list of symbols takes the entry marked and goes on");
      OpenList(grid);
      You().Key("Down");
      You().Key("Tab");
      EXPECT_EQ(NextEdit(grid), "Symbol\t2\t2\tchanged");
      ExpectState([&] { return RowWithTheKeys(grid) == "Line end"; }, "Tab to the next row");
    }
    if (row == std::string("Fill pattern")) {
      GoDownTo(grid, "Font");
      Step("the font list opens on the font held");
      const Accessible combo = OpenList(grid);
      const auto entries = combo.Find({"list", ""})->FindAll({"list item", ""});
      ASSERT_GT(entries.size(), 3u);
      EXPECT_EQ(combo.Name(), entries[2].Name());
      const std::string next = entries[3].Name();
      You().Key("Down");
      You().Key("Return");
      const std::string font = NextEdit(grid);
      EXPECT_TRUE(font.starts_with("Font\t") && font.ends_with("\tchanged")) << font;
      EXPECT_EQ(Expect(grid, {"list item", "Font"}).Text(), next);
    }
  }
}

// A screen reader hears each row as the screen draws it, and hears every change of a value; the
// row that has the keys shows it, the category row that has them first too.
TEST_F(PropertyGridKeys, EachRowReadsAsItIsDrawnAndEveryChangeIsHeard) {
  Program& grid = OpenGrid();
  ExpectKeyboardIn(grid, {"list", "Property grid"});
  Step("the rows read as they are drawn");
  for (const auto& [row, value] : {std::pair{"Appearance", ""},
                                   {"Flag", "\u2713 Visible"},
                                   {"Symbols", "pictures 1, 2, 3, 4, 5, 6, 7, 8"},
                                   {"Characters", "ABC"},
                                   {"Interior", "picture 1"}}) {
    EXPECT_EQ(Expect(grid, {"list item", row}).Text(), value) << row;
  }
  const std::string colours = Expect(grid, {"list item", "Colours"}).Text();
  EXPECT_TRUE(colours.starts_with("Red, Green, Blue, ")) << colours;

  Step("the category row that has the keys shows the focus");
  ExpectState([&] { return RowWithTheKeys(grid) == "Appearance"; }, "Appearance to have the keys");
  const Accessible appearance = Expect(grid, {"list item", "Appearance"});
  const Box place = PlaceInSight(grid, appearance, "Appearance");
  ExpectState(
      [&] {
        const std::vector<std::uint32_t> shown = Screen().ColoursIn(place);
        return std::any_of(shown.begin(), shown.end(), [](std::uint32_t colour) {
          return (colour & 0xFF) - ((colour >> 16) & 0xFF) > 60;  // the focus's blue
        });
      },
      "the focus to show on Appearance");

  Announcements texts("object:text-changed:insert");
  const auto heard = [&](const std::string& row, const std::string& text) {
    const std::vector<std::string> told = texts.TextsFrom(row);
    return std::find(told.begin(), told.end(), text) != told.end();
  };
  GoDownTo(grid, "Flag");
  Step("Space turns the flag, and a screen reader hears it");
  You().Key("space");
  EXPECT_EQ(NextEdit(grid), "Flag\t0\t0\tchanged");
  ExpectState([&] { return heard("Flag", "\u2610 Visible"); }, "the flag's change to be heard");

  GoDownTo(grid, "Number");
  Step("a typed number is heard once it is taken");
  You().Key("F2");
  ExpectKeyboardIn(grid, {"text", "Number"});
  You().Key("ctrl+a");
  You().Type("6.5\n");
  EXPECT_EQ(NextEdit(grid), "Number\t0\t6.5\tchanged");
  ExpectState([&] { return heard("Number", "6.5"); }, "the new number to be heard");

  // Past the range of doubles a number is refused as the fitter refuses it; inf is no number
  // here, as on the command line.
  const std::pair<const char*, const char*> refused[] = {
      {"1e400",
       "\"1e400\" is beyond the range of doubles (at most about 1.8e308). The value stays."},
      {"inf", "\"inf\" is no number. The value stays."},
  };
  for (const auto& [typed, reason] : refused) {
    Step(std::string("type ") + typed + " into Number, which says why it keeps its value");
    ExpectState([&] { return RowWithTheKeys(grid) == "Number"; }, "Number to have the keys");
    You().Key("F2");
    ExpectKeyboardIn(grid, {"text", "Number"});
    You().Key("ctrl+a");
    You().Type(std::string(typed) + "\n");
    ExpectKeyboardIn(grid, {"alert", ""});
    Expect(grid, {"label", reason});
    You().Key("Return");
    ExpectGone(grid, {"alert", ""});
    EXPECT_EQ(NextEdit(grid), "Number\t0\t6.5\tchanged");
    EXPECT_EQ(Expect(grid, {"list item", "Number"}).Text(), "6.5");
  }
}

}  // namespace
}  // namespace kavolt::journey
