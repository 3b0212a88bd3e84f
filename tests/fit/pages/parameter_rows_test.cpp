#include "fit/pages/parameter_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

using platform::forms::Form;

std::vector<ParameterRow> Named(int count) {
  std::vector<ParameterRow> rows(count);
  for (int i = 0; i < count; ++i) {
    rows[i].name = "P" + std::to_string(i + 1);
    rows[i].value = std::to_string(i + 1);
  }
  return rows;
}

TEST(ParameterRows, SixParametersScrollOverFourRows) {
  Form form;
  ParameterGrid grid(RowLayout::Session, Named(6));
  grid.Fill(form);
  EXPECT_TRUE(grid.ScrollBar().visible);
  EXPECT_EQ(grid.ScrollBar().maximum, 2);
  EXPECT_EQ(form.Text(kSeparatorStatic), "\u00b1");
  EXPECT_EQ(form.Limit(kValueEdit + 3), kRowTextLimit);

  grid.Scroll(form, ScrollCode::LineUp);
  EXPECT_EQ(form.Text(kNameStatic), "P1");

  form.SetText(kValueEdit, "10");  // typed into P1 before scrolling away
  grid.Scroll(form, ScrollCode::Bottom);
  EXPECT_EQ(form.Text(kNameStatic), "P3");
  EXPECT_EQ(form.Text(kNameStatic + 3), "P6");
  EXPECT_EQ(grid.ScrollBar().position, 2);
  EXPECT_EQ(grid.Rows()[0].value, "10");
  EXPECT_TRUE(grid.Modified());

  grid.Scroll(form, ScrollCode::LineDown);  // at the end nothing moves
  EXPECT_EQ(form.Text(kNameStatic), "P3");
  grid.Scroll(form, ScrollCode::Thumb, 1);
  EXPECT_EQ(form.Text(kNameStatic), "P2");
  EXPECT_FALSE(grid.Scroll(form, ScrollCode::Other));
}

// A screen reader names each box by the parameter of its row and its column, and follows the
// rows as they scroll; a bound's toggle by what a press on it does.
TEST(ParameterRows, BoxesAreNamedByTheirRowsParameterAndTheirColumn) {
  struct Case {
    RowLayout layout;
    int control;
    const char* name;
  };
  std::vector<ParameterRow> rows = Named(6);
  rows[5].lowerExclusive = true;
  for (const Case& box :
       {Case{RowLayout::Session, kValueEdit + 1, "P2 Value"},
        Case{RowLayout::Session, kVaryBox, "P1 Vary?"},
        Case{RowLayout::BasicSession, kErrorEdit + 2, "P3 Error"},
        Case{RowLayout::Session, kDependencyEdit + 3, "P4 Dependency"},
        Case{RowLayout::Simulate, kValueEdit, "P1 Value"},
        Case{RowLayout::Constraints, kUpperEdit, "P1 Upper Bound"},
        Case{RowLayout::Constraints, kLowerOnBox + 1, "P2 Lower Bound On"},
        Case{RowLayout::Constraints, kLowerToggle, "Make P1's Lower Bound exclusive"},
        Case{RowLayout::Control, kDigitsList + 3, "P4 Display"}}) {
    Form form;
    ParameterGrid grid(box.layout, rows);
    grid.Fill(form);
    EXPECT_EQ(form.Name(box.control), box.name);
  }
  Form form;
  ParameterGrid grid(RowLayout::Constraints, rows);
  grid.Fill(form);
  grid.Scroll(form, ScrollCode::Bottom);
  EXPECT_EQ(form.Name(kUpperEdit), "P3 Upper Bound");
  EXPECT_EQ(form.Name(kLowerToggle + 3), "Make P6's Lower Bound inclusive");
}

// A number too long for its read-only box loses digits, never its exponent; chosen display digits
// are kept whatever the box.
TEST(ParameterRows, ANumberCutToItsBoxKeepsItsExponent) {
  struct Case {
    double value;
    int digits, characters;
    const char* exponent;
  };
  for (const Case& box :
       {Case{-2.220446049250313e-16, 0, 11, "e-16"}, Case{6.02214076123456e23, 0, 9, "e+23"},
        Case{0.004071234567891234, 0, 13, ""}, Case{0.5, 0, 8, ""}}) {
    const std::string text = NumberForBox(box.value, box.digits, box.characters);
    EXPECT_LE(std::ssize(text), box.characters) << text;
    EXPECT_NE(text.find(box.exponent), std::string::npos) << text;
    EXPECT_NEAR(std::strtod(text.c_str(), nullptr) / box.value, 1, 1e-3) << text;
  }
  EXPECT_EQ(NumberForBox(0.5, 0, 8), "0.5");
  EXPECT_EQ(NumberForBox(1.0 / 3, 3, 20), "0.333");
}

TEST(ParameterRows, RowsBeyondTheParametersAreHidden) {
  Form form;
  ParameterGrid grid(RowLayout::Control, Named(2));
  grid.Fill(form);
  EXPECT_FALSE(grid.ScrollBar().visible);
  EXPECT_TRUE(form.Visible(kDigitsList + 1));
  EXPECT_FALSE(form.Visible(kDigitsList + 2));
  EXPECT_FALSE(form.Visible(kNameStatic + 3));
  ASSERT_EQ(form.Items(kDigitsList).size(), 17u);
  EXPECT_EQ(form.Items(kDigitsList).front(), "Free");
  EXPECT_EQ(form.Selection(kDigitsList), 0);

  form.Select(kDigitsList + 1, 5);
  grid.Read(form);
  EXPECT_EQ(SignificantDigitsEntry(grid.Rows(), 2), "0,5");
}

TEST(ParameterRows, TextsAreComparedAsTextsWithoutCase) {
  struct Case {
    const char* shown;
    const char* typed;
    bool modified;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"0.5", "0.50", true}, {"abc", "ABC", false}, {"1", "1", false}, {"", "--", true}}) {
    Form form;
    std::vector<ParameterRow> rows = Named(1);
    rows[0].value = c.shown;
    ParameterGrid grid(RowLayout::Simulate, rows);
    grid.Fill(form);
    form.SetText(kValueEdit, c.typed);
    grid.Read(form);
    EXPECT_EQ(grid.Modified(), c.modified) << c.shown << " -> " << c.typed;
  }
}

TEST(ParameterRows, ABoundSwitchedOffKeepsItsTextAndDisablesItsEdit) {
  Form form;
  std::vector<ParameterRow> rows = Named(1);
  rows[0].lower = "0";
  rows[0].lowerOn = true;
  rows[0].upper = "5";
  rows[0].upperExclusive = true;
  rows[0].upperOn = true;
  ParameterGrid grid(RowLayout::Constraints, rows);
  grid.Fill(form);
  EXPECT_TRUE(form.Enabled(kLowerEdit));
  EXPECT_EQ(form.Text(kUpperToggle), "<");

  form.SetChecked(kLowerOnBox, false);
  grid.Read(form);
  grid.Show(form);
  EXPECT_FALSE(form.Enabled(kLowerEdit));
  EXPECT_EQ(form.Text(kLowerEdit), "0");
  EXPECT_EQ(LowerBoundsEntry(grid.Rows(), 1), "0(I, Off)");
  EXPECT_EQ(UpperBoundsEntry(grid.Rows(), 1), "5(X, On)");

  ParameterGrid locked(RowLayout::Constraints, rows, true);
  locked.Fill(form);
  EXPECT_FALSE(form.Enabled(kUpperEdit));
  EXPECT_FALSE(form.Enabled(kUpperOnBox));
}

TEST(ParameterRows, InitialValuesFillTheirSlotsAndOnlyTheFunctionsOwnAreWritten) {
  // Two of the function's parameters and two replica slots, which start from the current values.
  std::vector<ParameterRow> rows = Named(4);
  TakeInitialValues("1.5(V), 2e3 (F)", rows);
  EXPECT_EQ(rows[0].value, "1.5");
  EXPECT_TRUE(rows[0].varies);
  EXPECT_EQ(rows[1].value, "2e3");
  EXPECT_FALSE(rows[1].varies);
  EXPECT_EQ(rows[2].value, "3");
  EXPECT_EQ(rows[3].value, "4");
  EXPECT_EQ(InitialValuesEntry(rows, 2), "1.5(V),2e3(F)");

  std::vector<ParameterRow> untouched = Named(2);
  TakeInitialValues("", untouched);
  EXPECT_EQ(untouched[1].value, "2");
}

TEST(ParameterRows, PointCountsAreWholeNumbersInTheCoresRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<double> typed;
    std::optional<int> count;
  };
  for (const Case& c : std::initializer_list<Case>{
           {100, 100},
           {1, 1},
           {kLargestPointCount, kLargestPointCount},
           {std::nullopt, std::nullopt},
           {kMissingValue, std::nullopt},
           {0, std::nullopt},
           {-5, std::nullopt},
           {2.5, std::nullopt},
           {1e12, std::nullopt},
           {nan, std::nullopt},
           {HUGE_VAL, std::nullopt},
       }) {
    EXPECT_EQ(PointCountOf(c.typed), c.count) << c.typed.value_or(-999);
  }
}

TEST(ParameterRows, DigitsBecomeTheFormattersFormat) {
  EXPECT_EQ(DigitsFormat(0), "*");
  EXPECT_EQ(DigitsFormat(-1), "*");
  EXPECT_EQ(DigitsFormat(5), "*5");
}

}  // namespace
}  // namespace kavolt::fit
