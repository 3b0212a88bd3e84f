#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "abi/missing.h"
#include "controls/dialogs.h"
#include "controls/range_control.h"
#include "controls/range_items.h"
#include "controls/text_items.h"

namespace kavolt::controls {
namespace {

// Counts its deletions, to show who owns a sub-item.
class CountedProperty : public CTextProperty {
 public:
  CountedProperty(int* deletions) : CTextProperty(0), deletions_(deletions) {}
  ~CountedProperty() override { ++*deletions_; }

 private:
  int* deletions_;
};

TEST(PropertyBase, StartsCleanAndEmpty) {
  CTextProperty item(42);
  std::string text = "x";
  EXPECT_EQ(item.GetRealLevel(), -1);
  EXPECT_FALSE(item.IsDirty());
  EXPECT_FALSE(item.GetStrData(text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(item.GetSubProp(nullptr), nullptr);
  EXPECT_EQ(item.IsNoTranslate(), 0);
  EXPECT_EQ(item.GetNodeId(), 42u);
  item.SetNoTranslate(1);
  EXPECT_EQ(item.IsNoTranslate(), 1);
  item.SetNoTranslate(0);
  EXPECT_EQ(item.Flags(), 0u);
}

TEST(PropertyBase, SubItemIsDeletedOnceWhenReplacedAndNeverWhenSetAgain) {
  int deletions = 0;
  auto* first = new CountedProperty(&deletions);
  {
    CTextProperty owner(1);
    owner.SetSubProp(first);
    owner.SetSubProp(first);  // the same item again changes nothing
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(owner.GetSubProp(nullptr), first);
    owner.SetSubProp(new CountedProperty(&deletions));
    EXPECT_EQ(deletions, 1);
  }
  EXPECT_EQ(deletions, 2);
}

TEST(PropertyBase, BranchCountsItsSubItemAndFiltersByKind) {
  CBranchProperty branch(1, 0);
  CBranchProperty other(2, 3);
  CTextProperty text(3);
  branch.SetSubProp(new CTextProperty(4));
  std::int32_t counter = 5;
  EXPECT_NE(branch.GetSubProp(&counter), nullptr);
  EXPECT_EQ(counter, 6);
  EXPECT_NE(branch.GetSubProp(nullptr), nullptr);
  EXPECT_NE(text.IsViewFltMatch(kViewOthers), 0);
  EXPECT_EQ(branch.IsViewFltMatch(kViewOthers), 0);
  EXPECT_NE(branch.IsViewFltMatch(kViewBranchKind0), 0);
  EXPECT_EQ(other.IsViewFltMatch(kViewBranchKind0), 0);
  EXPECT_EQ(branch.GetEditType(nullptr), kEditNone);
  EXPECT_EQ(branch.GetValue(), -1);
}

TEST(PropertyBase, NegativeValueShowsAsItsUnsignedForm) {
  CNonEditInPlaceProperty item(1);
  std::string text;
  EXPECT_TRUE(item.GetValue(text));
  EXPECT_EQ(text, "4294967295");
}

TEST(PropertyBase, EditCycleReportsOnlyAChangeOfACleanItem) {
  CIntProperty item(1, 0);
  item.StartEdit(3);
  EXPECT_EQ(item.GetRowWhenEditStart(), 3);
  const int same = 0;
  EXPECT_FALSE(item.AfterEdit(&same, nullptr));
  EXPECT_FALSE(item.IsDirty());
  EXPECT_EQ(item.GetRowWhenEditStart(), -1);

  item.StartEdit(3);
  EXPECT_TRUE(item.AfterEdit(nullptr, "17"));
  EXPECT_TRUE(item.IsDirty());
  item.StartEdit(3);
  EXPECT_FALSE(item.AfterEdit(nullptr, "18"));  // already dirty
  EXPECT_EQ(item.GetValue(), 18);
}

TEST(PropertyBase, CancelledEditStillAppliesTheValue) {
  CIntProperty item(1, 0);
  item.StartEdit(0);
  item.CancelEdit();
  const int value = 9;
  EXPECT_FALSE(item.AfterEdit(&value, nullptr));
  EXPECT_EQ(item.GetValue(), 9);
  EXPECT_FALSE(item.IsDirty());
}

// Without StartEdit the item behaves as after one of an empty saved text, never cancelled.
TEST(PropertyBase, EditWithoutStartComparesWithAnEmptyText) {
  CTextProperty item(1);
  EXPECT_TRUE(item.AfterEdit(nullptr, "new"));
  CTextProperty unchanged(2);
  EXPECT_FALSE(unchanged.AfterEdit(nullptr, ""));
}

TEST(PropertyBase, OwnerDrawRectLeavesRoomForTheText) {
  // An editable item's image area: gap 2, width min(2 x 16, 90 / 3).
  CTextProperty item(1);
  class Exposed : public CTextProperty {
   public:
    Exposed() : CTextProperty(0) {}
    Rect Area(const Rect& cell, std::uint32_t state, int index) const {
      Rect out;
      GetOwnerDrawRect(out, &cell, state, index);
      return out;
    }
  } exposed;
  EXPECT_EQ(exposed.Area({0, 0, 90, 20}, 0, 3), (Rect{2, 2, 32, 18}));
  EXPECT_EQ(exposed.Area({0, 0, 90, 20}, kCellInGrid, 3), (Rect{5, 5, 25, 15}));
  EXPECT_EQ(exposed.Area({0, 0, 90, 20}, 0, -1), (Rect{1, 1, 31, 19}));
}

TEST(TextItems, BoolReadsTheFirstCharacter) {
  CBoolProperty item(1, "Show");
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"1", 1}, {"1abc", 1}, {"0", 0}, {"yes", 0}, {"-1", 0}, {"", 0}, {nullptr, 0}};
  for (const auto& c : cases) {
    EXPECT_TRUE(item.SetValue(c.text));
    EXPECT_EQ(item.GetValue(), c.expected) << (c.text ? c.text : "null");
  }
  for (const auto& [value, expected] : {std::pair{5, 1}, {0, 0}, {-3, 0}}) {
    item.SetValue(std::int32_t{value});
    EXPECT_EQ(item.GetValue(), expected);
  }
  std::string label;
  EXPECT_TRUE(item.GetSpecLabel(label));
  EXPECT_EQ(label, "Show");
}

TEST(TextItems, IntValidationNeverChangesTheValue) {
  CIntProperty nonNegative(1, 1);
  CIntProperty any(2, 0);
  nonNegative.SetValue(std::int32_t{7});
  EXPECT_TRUE(nonNegative.ValidateEdit("  12  "));
  EXPECT_FALSE(nonNegative.ValidateEdit("-3"));
  EXPECT_FALSE(nonNegative.ValidateEdit(""));
  EXPECT_FALSE(nonNegative.ValidateEdit("   "));
  EXPECT_TRUE(nonNegative.ValidateEdit("abc"));
  EXPECT_TRUE(any.ValidateEdit("-3"));
  EXPECT_EQ(nonNegative.GetValue(), 7);
}

TEST(TextItems, IntTakesDoublesTowardZeroAndRefusesWhatDoesNotFit) {
  CIntProperty item(1, 0);
  EXPECT_TRUE(item.SetValue(2.9));
  EXPECT_EQ(item.GetValue(), 2);
  EXPECT_TRUE(item.SetValue(-2.9));
  EXPECT_EQ(item.GetValue(), -2);
  for (double refused : {std::nan(""), 3e9, -3e9, std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(item.SetValue(refused));
    EXPECT_EQ(item.GetValue(), -2);
  }
  EXPECT_TRUE(item.SetValue(2147483647.5));
  EXPECT_EQ(item.GetValue(), 2147483647);
}

// An integer shows as its unsigned form, so texts up to 2^32 - 1 wrap; only longer ones saturate.
TEST(TextItems, IntegerTextsWrapAtThirtyTwoBitsAndSaturateBeyond) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"4294967289", -7},
      {"4294967295", -1},
      {"2147483648", kMin},
      {"  -4294967295", 1},
      {"+12abc", 12},
      {"abc", 0},
      {"4294967296", kMax},
      {"-4294967296", kMin},
      {"99999999999999999999", kMax},
      {"-99999999999999999999", kMin},
  };
  CIntProperty item(1, 0);
  for (const auto& c : cases) {
    EXPECT_TRUE(item.SetValue(c.text));
    EXPECT_EQ(item.GetValue(), c.expected) << c.text;
  }
}

// Opening the editor of a negative value and leaving it as it was changes nothing.
TEST(TextItems, IntegerItemsReadTheirOwnTextBack) {
  CIntProperty plain(1, 0);
  CDropDownIntProperty dropDown(2, nullptr, 0);
  CIconProperty icon(3);
  for (CIntProperty* item : std::initializer_list<CIntProperty*>{&plain, &dropDown, &icon}) {
    item->SetValue(std::int32_t{-7});
    std::string shown;
    item->GetValue(shown);
    EXPECT_EQ(shown, "4294967289");
    item->StartEdit(0);
    EXPECT_FALSE(item->AfterEdit(nullptr, shown.c_str()));
    EXPECT_EQ(item->GetValue(), -7);
    EXPECT_FALSE(item->IsDirty());
  }
  EXPECT_TRUE(plain.ValidateEdit("4294967289"));
}
TEST(TextItems, DoubleTextsAndTheMissingValue) {
  CDoubleProperty item(1);
  std::string text;
  item.GetValue(text);
  EXPECT_EQ(text, "--");
  EXPECT_TRUE(item.SetValue("2.5"));
  EXPECT_FALSE(item.SetValue(" --"));  // a blank makes it a text for the number routine
  EXPECT_FALSE(item.SetValue("abc"));
  EXPECT_FALSE(item.SetValue(static_cast<const char*>(nullptr)));
  double value = 0;
  item.GetValue(value);
  EXPECT_EQ(value, 2.5);
  EXPECT_TRUE(item.SetValue("--"));
  item.GetValue(value);
  EXPECT_TRUE(IsMissing(value));
  EXPECT_TRUE(item.ValidateEdit("3"));
  EXPECT_FALSE(item.ValidateEdit("x3"));
  item.GetValue(value);
  EXPECT_TRUE(IsMissing(value));
}

TEST(TextItems, SizesNameColumnOffsets) {
  CDropDownSizesWithColumnOffsets item(1);
  std::string text;
  EXPECT_TRUE(item.SetValue("col(OFFSET 5)"));
  double value = 0;
  item.GetValue(value);
  EXPECT_DOUBLE_EQ(value, 0.21);
  item.GetValue(text);
  EXPECT_EQ(text, "Col(offset 5)");
  for (int n = 0; n <= 24; ++n) {
    const std::string offset = "Col(offset " + std::to_string(n) + ")";
    item.SetValue(offset.c_str());
    item.GetValue(text);
    EXPECT_EQ(text, offset);
  }
  item.SetValue("Col(offset 30)");
  item.GetValue(value);
  EXPECT_DOUBLE_EQ(value, 0.26);
  item.GetValue(text);
  EXPECT_EQ(text, "0.26");
  item.SetValue(0.2);
  item.GetValue(text);
  EXPECT_EQ(text, "Col(offset 0)");
  EXPECT_TRUE(item.SetValue("Col(offset 99999999999)"));
  item.GetValue(value);
  EXPECT_DOUBLE_EQ(value, (2147483647.0 + 100) * 0.002);
  for (double number : {std::nan(""), 1e300, -1e300}) {
    item.SetValue(number);
    EXPECT_TRUE(item.GetValue(text));
    EXPECT_EQ(text.find("Col"), std::string::npos);
  }
}

TEST(TextItems, SuggestionLists) {
  CDropDownSizesWithColumnOffsets sizes(1);
  const std::string list = sizes.GetComboString();
  EXPECT_TRUE(list.ends_with("|Col(offset 24)"));
  EXPECT_EQ(std::count(list.begin(), list.end(), '|'), 35);
  EXPECT_EQ(sizes.GetComboString(), sizes.GetComboString());

  CDropDownIntProperty defaults(1, nullptr, 0);
  EXPECT_STREQ(defaults.GetComboString(), "|0|1|2|5|10|12|15|20|24|30|48|72");
  const char* mine = "|1|2";
  CDropDownIntProperty own(1, mine, 0);
  EXPECT_EQ(own.GetComboString(), mine);
  CDropDownFontSizes fonts(1);
  EXPECT_STREQ(fonts.GetComboString(), "|8|9|10|11|12|14|16|18|20|22|24|26|28|36|48|72");
  CDropDownLineThickness lines(1);
  EXPECT_STREQ(lines.GetComboString(), "|0.2|0.5|1|1.5|2|3|4|5");
  CCompositeProperty composite(1);
  EXPECT_STREQ(composite.GetComboString(), "...");
  EXPECT_EQ(composite.GetEditType(nullptr), kEditByItem);
}

TEST(TextItems, RowHeightsAndRecords) {
  EXPECT_DOUBLE_EQ(CTextProperty(1).GetCellHeightFactor(), 1.2);
  CRangeProperty range(1, 0, 10);
  EXPECT_TRUE(range.IsKindOf(&CTextProperty::kRuntimeClass));
  EXPECT_FALSE(range.IsKindOf(&CMaskedTextProperty::kRuntimeClass));
  EXPECT_TRUE(CDropDownSizesWithColumnOffsets(1).IsKindOf(&CDoubleProperty::kRuntimeClass));
  EXPECT_STREQ(range.GetRuntimeClass()->className, "CRangeProperty");
  EXPECT_EQ(range.GetRuntimeClass()->schema, 0xFFFFu);
}

TEST(RangeItems, TypedPairsWithinTheLimits) {
  CRangeProperty item(1, 1, 100);
  std::string text;
  item.GetValue(text);
  EXPECT_EQ(text, "000 - 000");
  item.GetEditMask(text);
  EXPECT_EQ(text, "000 - 000;q;*");
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"005 - 050", true}, {"50 - 5", false}, {"0 - 50", false},   {"5 - 101", false},
               {"5** - 050", true}, {" - 50", false},  {"no digits", false}};
  for (const auto& c : cases) EXPECT_EQ(item.ValidateEdit(c.text), c.accepted) << c.text;
  EXPECT_FALSE(item.SetValue(std::int32_t{7}));  // 7 < 0 fails
  EXPECT_TRUE(item.SetKCValue("001 - 050"));
  EXPECT_TRUE(item.SetValue(std::int32_t{49}));
  EXPECT_FALSE(item.SetValue(std::int32_t{50}));
  item.GetKCValue(text);
  EXPECT_EQ(text, "049 - 050");
}

TEST(RangeItems, DigitCounts) {
  const struct {
    int maximum;
    int digits;
  } cases[] = {{100, 3}, {99, 3}, {97, 2}, {9, 1}, {0, 1}, {-5, 1}, {2147483647, 10}};
  for (const auto& c : cases) {
    CRangeProperty item(1, -10, c.maximum);
    std::string mask;
    item.GetEditMask(mask);
    EXPECT_EQ(mask.find(' '), static_cast<std::size_t>(c.digits)) << c.maximum;
  }
}

TEST(RangeItems, LimitsFromText) {
  std::string text;
  CRangeProperty limited(1, "2|40");
  EXPECT_TRUE(limited.ValidateEdit("02 - 40"));
  EXPECT_FALSE(limited.ValidateEdit("01 - 40"));
  CRangeProperty unlimited(1, "|40");
  EXPECT_FALSE(unlimited.ValidateEdit("0 - 1"));  // both limits 0
}

TEST(RangeItems, SpecificationsOfTheExtendedRange) {
  const struct {
    const char* rangeText;
    int minimum, maximum;
    std::uint32_t flags;
    const char* caption;
  } cases[] = {
      {"[1:100]Points", 1, 100, 0x30000, "Points"},
      {"[1:100]!Points", 1, 100, 0x20000, "Points"},
      {"[0*:10*]", 0, 10, 0x30000, ""},
      {"no range", 0, 0, 0x30000, ""},
      {":5]", 0, 0, 0x30000, ""},
  };
  for (const auto& c : cases) {
    CRangePropertyEx item(1, c.rangeText);
    EXPECT_EQ(item.Minimum(), c.minimum) << c.rangeText;
    EXPECT_EQ(item.Maximum(), c.maximum) << c.rangeText;
    EXPECT_EQ(item.RangeFlags(), c.flags) << c.rangeText;
    EXPECT_EQ(item.Caption(), c.caption) << c.rangeText;
  }
}

TEST(RangeItems, RangesClampToTheLimits) {
  CRangePropertyEx item(1, "[1:100]Points");
  std::string text;
  EXPECT_TRUE(item.SetValue(tagRANGE{-1, 500}));
  item.GetValue(text);
  EXPECT_EQ(text, "[1*:100]");
  item.SetValue(tagRANGE{50, 20});
  item.GetValue(text);
  EXPECT_EQ(text, "[50:50]");
  item.GetDisplayValue(text);
  EXPECT_EQ(text, "[50:50]  Points");
  item.SetShowLimits(0);
  item.GetDisplayValue(text);
  EXPECT_EQ(text, "[50:50]");
  EXPECT_STREQ(item.GetComboString(), "...");
}

// Answers the range dialog as a user would: as it is, or with its changes, or Cancel.
class ScriptedRangeDialog : public Dialogs {
 public:
  std::function<bool(KRangeControl&)> answer;

  std::optional<ColorRef> ChooseColor(ParentWindow*, ColorRef) override { return std::nullopt; }
  bool RunRangeEditor(ParentWindow*, KRangeEditor& editor) override {
    return answer(editor.Control());
  }
  bool RunPaletteEditor(CKPaletteEditor&) override { return false; }
  bool TrackColorMenu(ParentWindow*, CColorMenuController&, Point) override { return false; }
};

class RangeDialog : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetDialogs(&dialog_); }
  void TearDown() override { SetDialogs(previous_); }

  ScriptedRangeDialog dialog_;
  Dialogs* previous_ = nullptr;
};

TEST_F(RangeDialog, OkCancelAndAnEditedEnd) {
  CRangePropertyEx item(1, 1, 100);
  item.SetValue("[1*:100]");
  std::string text;

  dialog_.answer = [](KRangeControl&) { return true; };
  EXPECT_TRUE(item.DoModal(nullptr));
  item.GetValue(text);
  EXPECT_EQ(text, "[1*:100]");

  dialog_.answer = [](KRangeControl& control) {
    control.fromAuto = 0;
    EXPECT_EQ(control.OnFromAutoChk(), 1);
    control.from = 5;
    control.OnFromKillFocus();
    return true;
  };
  EXPECT_TRUE(item.DoModal(nullptr));
  item.GetValue(text);
  EXPECT_EQ(text, "[5:100]");

  dialog_.answer = [](KRangeControl& control) {
    control.from = 50;
    return false;
  };
  EXPECT_FALSE(item.DoModal(nullptr));
  item.GetValue(text);
  EXPECT_EQ(text, "[5:100]");
}

TEST_F(RangeDialog, UnreadableRangeOpensNoDialog) {
  CRangePropertyEx item(1, 1, 100);
  bool opened = false;
  dialog_.answer = [&](KRangeControl&) { return opened = true; };
  for (const char* text : {"", "5:100", "[5;100]", "[5:]100", ":[5]"}) {
    item.SetValue(text);
    EXPECT_FALSE(item.DoModal(nullptr)) << text;
  }
  EXPECT_FALSE(opened);
}

TEST(RangeItems, WithoutWindowsTheDialogIsCancelled) {
  CRangePropertyEx item(1, 1, 100);
  item.SetValue("[1:100]");
  EXPECT_FALSE(item.DoModal(nullptr));
}

TEST(RangeControl, LeavingAnEndMendsTheRange) {
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  const struct {
    int min, max, from, to;
    bool leaveFrom;
    int expectedFrom, expectedTo;
  } cases[] = {
      {0, 100, 50, 20, true, 19, 20},
      {0, 100, 50, 20, false, 50, 51},
      // from becomes to - 1 = 4, then the minimum, and "to" follows it up.
      {10, 100, 30, 5, true, 10, 11},
      {0, 100, 10, 20, true, 10, 20},
      {0, 100, 100, 100, false, 100, 100},
      // Ends at the limits of 32 bits step without wrapping round.
      {kLowest, 100, kLowest, kLowest, true, 0, 1},
      {kLowest, kHighest, kHighest, kHighest, false, kHighest, kHighest},
  };
  for (const auto& c : cases) {
    KRangeControl control;
    control.Init(c.min, c.max, c.from, c.to, 0, 0);
    c.leaveFrom ? control.OnFromKillFocus() : control.OnToKillFocus();
    EXPECT_EQ(control.from, c.expectedFrom);
    EXPECT_EQ(control.to, c.expectedTo);
  }
}

TEST(RangeControl, AutomaticEndsTakeTheLimitsAndDriveTheBoxes) {
  struct Windows : RangeControlWindows {
    bool enabled[2] = {true, true};
    int spin[2][3] = {};
    void SetSpin(End end, int low, int high, int position) override {
      spin[end][0] = low;
      spin[end][1] = high;
      spin[end][2] = position;
    }
    void EnableEdit(End end, bool on) override { enabled[end] = on; }
  } windows;
  KRangeControl control;
  control.Attach(&windows);
  control.Init(0, 100, 30, 60, 0, 0);
  control.UpdateControl();
  EXPECT_EQ(windows.spin[0][1], 59);
  EXPECT_EQ(windows.spin[1][0], 31);
  control.Init(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
               std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0);
  control.UpdateControl();
  EXPECT_EQ(windows.spin[0][1], std::numeric_limits<int>::min());
  EXPECT_EQ(windows.spin[1][0], std::numeric_limits<int>::max());
  control.Init(0, 100, 30, 60, 0, 0);
  control.fromAuto = 1;
  EXPECT_EQ(control.OnFromAutoChk(), 0);
  EXPECT_EQ(control.from, 0);
  EXPECT_FALSE(windows.enabled[0]);
  control.fromAuto = 0;
  EXPECT_EQ(control.OnFromAutoChk(), 1);
  EXPECT_TRUE(windows.enabled[0]);
  EXPECT_EQ(control.from, 0);
  control.toAuto = 1;
  EXPECT_EQ(control.OnToAutoChk(), 0);
  EXPECT_EQ(control.to, 100);
  EXPECT_EQ(control.GetResourceID(), 1002);
}

}  // namespace
}  // namespace kavolt::controls
