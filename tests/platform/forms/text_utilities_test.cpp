#include "platform/forms/text_utilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavolt::platform::forms {
namespace {

using testing::ElementsAre;

TEST(BracketedToken, KeepsBracketsAndQuotesTogether) {
  struct Case {
    const char* source;
    const char* token;
    const char* rest;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"  \"a b\" rest", "a b", "rest"},
           {"f(a b) x", "f(a b)", "x"},
           {"v[1 2]", "v[1 2]", ""},
           {"ab{c}", "ab", "{c}"},
           {"(a (b) c) d", "a (b) c", "d"},
           {"\"a (b\" c", "a (b", "c"},
           {"12;34", "12", ";34"},
           {"(a;b) c", "a;b", "c"},
           {"(open", "(open", ""},
           {"\t\r\n", "", ""},
       }) {
    std::string source = c.source;
    EXPECT_EQ(NextBracketedToken(source), c.token) << c.source;
    EXPECT_EQ(source, c.rest) << c.source;
  }
}

TEST(IntList, RoundTripsAndStepsOverSemicolons) {
  const std::vector<std::int32_t> widths{120, 80, 95};
  EXPECT_EQ(FormatIntList(widths), "120 80 95 ");
  EXPECT_EQ(FormatIntList({}), "");
  std::vector<std::int32_t> values{7};
  ParseIntList(FormatIntList(widths), values);
  EXPECT_THAT(values, ElementsAre(7, 120, 80, 95));

  values.clear();
  ParseIntList("1;2 ;; x -3 99999999999", values);
  EXPECT_THAT(values, ElementsAre(1, 2, 0, -3, 2147483647));
}

TEST(Rect, ReadsDigitsOnlyAndDefaultsWhenEmpty) {
  struct Case {
    const char* text;
    WindowRect rect;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"10,20,300,400", {10, 20, 300, 400}},
           {"-5 10 200 300", {5, 10, 200, 300}},
           {"", {40, 40, 476, 346}},
           {"300 20 10 400", {40, 40, 476, 346}},
           {"1 2 3", {40, 40, 476, 346}},
       }) {
    std::string text = c.text;
    EXPECT_EQ(ParseRect(text), c.rect) << c.text;
  }
  std::string stored = FormatRect({1, 2, 300, 400});
  EXPECT_EQ(stored, "1 2 300 400");
  EXPECT_EQ(ParseRect(stored), (WindowRect{1, 2, 300, 400}));
}

TEST(Rect, FitsToTheScreen) {
  const ScreenMetrics screen{.width = 1000,
                             .height = 800,
                             .minWindowWidth = 100,
                             .minWindowHeight = 30,
                             .captionHeight = 20};
  const WindowRect shrunk{20, 20, 980, 780};
  struct Case {
    WindowRect rect;
    bool allowPartial;
    bool usable;
    WindowRect after;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{100, 100, 500, 400}, false, true, {100, 100, 500, 400}},
           {{100, -17, 500, 400}, false, true, {100, -17, 500, 400}},  // under the caption
           {{100, -18, 500, 400}, true, false, {100, 0, 500, 400}},
           {{800, 100, 1100, 400}, false, false, shrunk},  // 100 off the right edge
           {{800, 100, 1100, 400}, true, false, {800, 100, 1000, 400}},
           {{950, 100, 1250, 400}, true, false, shrunk},  // too little on the screen
           {{100, 100, 150, 400}, true, false, shrunk},   // too narrow
           {{-10, 0, 1010, 400}, true, false, shrunk},    // too wide
           {{2000, 0, 2400, 400}, true, false, shrunk},   // off the screen
       }) {
    WindowRect rect = c.rect;
    EXPECT_EQ(FitRectToScreen(rect, c.allowPartial, screen), c.usable) << FormatRect(c.rect);
    EXPECT_EQ(rect, c.after) << FormatRect(c.rect);
  }
}

TEST(TextItems, JoinAndSplit) {
  const std::vector<std::string> items{"a", "", "c d"};
  EXPECT_EQ(JoinWithTabs(items), "a\t\tc d");
  EXPECT_EQ(JoinWithTabs({}), "");

  std::string source = "x,y,z";
  std::string head;
  EXPECT_TRUE(SplitFirstToken(source, head, ','));
  EXPECT_EQ(head, "x");
  EXPECT_EQ(source, "y,z");
  source = "last";
  EXPECT_FALSE(SplitFirstToken(source, head, ','));
  EXPECT_EQ(head, "last");
  EXPECT_EQ(source, "");
}

TEST(LeadingNumbers, ReadAsTheCLibraryDoes) {
  for (const char* text : {"  42abc", "-7", "+3", "x", "", " 2147483647", "-2147483648"}) {
    EXPECT_EQ(LeadingInt(text), std::atoi(text)) << text;
  }
  for (const char* text : {" 2.5e3x", "-0.25", "+1", "abc", ".5", "1e-300"}) {
    EXPECT_EQ(LeadingReal(text), std::atof(text)) << text;
  }
}

}  // namespace
}  // namespace kavolt::platform::forms
