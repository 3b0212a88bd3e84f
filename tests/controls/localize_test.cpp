#include "controls/localize.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "controls/list_items.h"

namespace kavolt::controls {
namespace {

// Loaded before the library looks for it, so that its name finds this one.
class WithTranslator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(dlopen(TEST_LOCMSG_PATH, RTLD_NOW), nullptr); }
};

TEST_F(WithTranslator, TranslatesAndKeepsUnknownTexts) {
  std::string out;
  EXPECT_EQ(kGetLocalized("None", out, nullptr), 1);
  EXPECT_EQ(out, "Keine");
  EXPECT_EQ(kGetLocalized("Plot", out, nullptr), 1);
  EXPECT_EQ(out, "Plot");
}

TEST_F(WithTranslator, EmptyTextGivesEmptyResult) {
  std::string out = "stale";
  EXPECT_EQ(kGetLocalized("", out, nullptr), 1);
  EXPECT_EQ(out, "");
}

// "A" has room for four bytes; the translator writes them without a zero after.
TEST_F(WithTranslator, CutsATranslationThatOverrunsItsBuffer) {
  std::string out;
  EXPECT_EQ(kGetLocalized("A", out, nullptr), 1);
  EXPECT_EQ(out, "Ein ");
}

TEST_F(WithTranslator, ListItemsTranslateUnlessTold) {
  CStrListProperty translated(1, nullptr);
  translated.AddItem("Auto");
  CStrListProperty kept(2, nullptr);
  kept.SetNoTranslate(1);
  kept.AddItem("Auto");
  std::string text;
  ASSERT_TRUE(translated.GetItem(text, 0));
  EXPECT_EQ(text, "Automatisch");
  ASSERT_TRUE(kept.GetItem(text, 0));
  EXPECT_EQ(text, "Auto");
}

}  // namespace
}  // namespace kavolt::controls
