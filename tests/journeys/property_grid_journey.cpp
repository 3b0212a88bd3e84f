// The property controls as a person uses them, in the example program's grid. The program prints
// a line for each edit that ends: the row's label, its value, the value's text and whether the row
// is now marked as changed.
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class PropertyGrid : public Journey {
 protected:
  Program& OpenGrid() {
    Program& grid = Start("example-property-grid");
    Step("open the grid");
    Expect(grid, {"list item", "Integer"});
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
    if (row != "Font") EXPECT_TRUE(line.starts_with(row + "\t3\t")) << line;
  }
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

}  // namespace
}  // namespace kavolt::journey
