// The property controls as a person uses them, in the example program's grid. The program prints
// a line for each edit that ends: the row's label, its value, the value's text and whether the row
// is now marked as changed.
#include <algorithm>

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

  // The person clicks an entry of the open list of the row's editor.
  void ChooseEntry(Program& grid, const std::string& row, std::size_t entry) {
    const Accessible list = Expect(grid, {"combo box", row}).Find({"list", ""}).value();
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
    ExpectGone(grid, {"combo box", row});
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
  const Accessible list = Expect(grid, {"combo box", "Symbol"}).Find({"list", ""}).value();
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
  const Box field = Expect(grid, {"combo box", "Colour"}).Place().value();
  ExpectState([&] { return std::ranges::count(MiddleLine(Screen(), field), kRed) > 0; },
              "red in the field of the open list");
  You().Key("Escape");
  ExpectGone(grid, {"combo box", "Colour"});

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
// ends and confirms, and the row takes the range typed.
TEST_F(PropertyGrid, TheRangeEditorSetsTheRange) {
  Program& grid = OpenGrid();
  Step("open the range's editor");
  ClickOn(grid, {"list item", "Range"});
  Expect(grid, {"dialog", "Range"});
  Step("untick the automatic start, type the ends and confirm");
  ClickOn(grid, {"check box", "Auto"});  // the start's, the first of the two
  TypeInto(grid, {"text", "c16387"}, "5");
  TypeInto(grid, {"text", "c16388"}, "20");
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

}  // namespace
}  // namespace kavolt::journey
