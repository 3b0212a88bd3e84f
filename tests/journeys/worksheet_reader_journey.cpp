// A worksheet as a screen reader hears it and a person reads it: each cell is named by its
// column, its row and its whole value, a change by a statement or by a person is told, and a
// number too wide for its cell shows rounded, whole where the cell is edited and in its tip.
#include <algorithm>
#include <optional>

#include "journeys/support/colours.h"
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

constexpr char kNameChanges[] = "object:property-change:accessible-name";

using WorksheetReader = Journey;

TEST_F(WorksheetReader, AChangedCellTellsItsNewValueUnderOneFormOfName) {
  Program& kavolt = StartKavolt();
  Step("make a worksheet with one value");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet S A B; S_A[1] = 1\n");
  Expect(kavolt, {"table cell", "A(X) row 1, 1"});
  Expect(kavolt, {"table cell", "B(Y) row 1, empty"});
  Announcements names(kNameChanges);
  // A name change from the cell, which is named by its new value.
  const auto heard = [&](const std::string& name) { return !names.TextsFrom(name).empty(); };

  Step("a statement changes the cell, which says so");
  You().Type("S_A[1] = 999\n");
  ExpectState([&] { return heard("A(X) row 1, 999"); }, "the cell to tell its new value");
  Expect(kavolt, {"table cell", "A(X) row 1, 999"});

  Step("a person types into the empty cell, which says so");
  ClickOn(kavolt, {"table cell", "B(Y) row 1, empty"});
  You().Type("5\n");
  ExpectState([&] { return heard("B(Y) row 1, 5"); }, "the typed cell to tell its value");
  Expect(kavolt, {"table cell", "B(Y) row 1, 5"});
}

TEST_F(WorksheetReader, ANumberTooWideForItsCellShowsRoundedAndWholeWhereItIsRead) {
  Program& kavolt = StartKavolt();
  Step("put numbers into a worksheet that are wider than its cells");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("newsheet N A B; N_A[1] = 17.799999999999997; N_B[1] = 1/3\n");
  const Accessible cell = Expect(kavolt, {"table cell", "A(X) row 1, 17.799999999999997"});
  Expect(kavolt, {"table cell", "B(Y) row 1, 0.3333333333333333"});

  Step("the cell shows 17.8, which leaves its right half empty");
  const Box place = PlaceInSight(kavolt, cell, "the cell of 17.8");
  const Box rightHalf{place.x + place.width / 2, place.y + 2, place.width / 2 - 2,
                      place.height - 4};
  ExpectState(
      [&] {
        const std::vector<std::uint32_t> colours = Screen().ColoursIn(rightHalf);
        return !colours.empty() && std::none_of(colours.begin(), colours.end(), IsDark);
      },
      "no digit in the right half of the cell");

  Step("the tip tells the whole value");
  You().MoveTo(place.CentreX(), place.CentreY());
  Expect(kavolt, {"", "17.799999999999997"});

  Step("the cell's editor, a part of the table, holds the whole value, which it copies");
  const Accessible table = Expect(kavolt, {"table", "N"});
  You().DoubleClick(place.CentreX(), place.CentreY());
  std::optional<Accessible> editor;
  ExpectState(
      [&] {
        editor = table.Find({"text", "A(X) row 1"});
        return editor && editor->Focused();
      },
      "the cell's editor to be heard in the table and to have the keyboard");
  EXPECT_EQ(editor->Text(), "17.799999999999997");
  const std::optional<Accessible> parent = editor->Parent();
  ASSERT_TRUE(parent.has_value());
  EXPECT_EQ(parent->Role() + " " + parent->Name(), "table N");
  You().Key("ctrl+a");
  You().Key("ctrl+c");
  ExpectState([&] { return Screen().Clipboard("UTF8_STRING") == "17.799999999999997"; },
              "the clipboard to hold the whole value");
  You().Key("Escape");
}

}  // namespace
}  // namespace kavolt::journey
