#include "platform/forms/localized.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_messenger.h"

namespace kavolt::platform::forms {
namespace {

using testing::ElementsAre;

constexpr Resource<std::string_view> kStrings[] = {
    {1, kNeutral, "Save %s?"},
    {1, kGerman, "%s speichern?"},
    {2, kNeutral, "Only neutral"},
    {3, kNeutral, "%d of %5.2f in %s: 100%%, then %s and %q"},
};
constexpr StringTable kTable{kStrings};

TEST(Localized, LoadsInTheLanguageOrNeutrally) {
  std::string text = "old";
  EXPECT_TRUE(LoadLocalizedString(&text, kTable, 1, kGerman));
  EXPECT_EQ(text, "%s speichern?");
  EXPECT_TRUE(LoadLocalizedString(&text, kTable, 2, kGerman));
  EXPECT_EQ(text, "Only neutral");
  EXPECT_TRUE(LoadLocalizedString(&text, kTable, 1, kJapanese));
  EXPECT_EQ(text, "Save %s?");
  EXPECT_FALSE(LoadLocalizedString(&text, kTable, 99, kNeutral));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(LoadLocalizedString(nullptr, kTable, 1, kNeutral));
}

TEST(Localized, FormatsAnyLengthAndLeavesMismatchedConversions) {
  const std::string name(3000, 'n');
  std::string out;
  const FormatArgument arguments[] = {std::int64_t{7}, 3.14159, std::string_view(name)};
  FormatFromStringId(&out, kTable, 3, kNeutral, arguments);
  EXPECT_EQ(out, "7 of  3.14 in " + name + ": 100%, then %s and %q");
  FormatFromStringId(&out, kTable, 1, kGerman, std::span(arguments).subspan(2));
  EXPECT_EQ(out, name + " speichern?");
  const FormatArgument wrongKind[] = {std::string_view("x")};
  EXPECT_EQ(FormatPrintf("%d|%*d|%", wrongKind), "%d|%*d|%");
  // A text argument is never read as a format, and one beyond the conversions is left out.
  EXPECT_EQ(FormatPrintf("%s and %d", {"%s%d", 3, "more"}), "%s%d and 3");
  FormatFromStringId(nullptr, kTable, 1, kNeutral, {});
}

TEST(Localized, MessageBoxesAnswerTheirButtons) {
  test::ScriptedMessenger messenger({1, std::nullopt, std::nullopt, 0});
  EXPECT_EQ(MessageBoxFromStringId(kTable, 1, kGerman, BoxType::YesNoCancel), BoxResult::No);
  EXPECT_EQ(MessageBoxFromStringId(kTable, 2, kNeutral, BoxType::YesNoCancel), BoxResult::Cancel);
  EXPECT_EQ(MessageBoxFromStringId(kTable, 2, kNeutral, BoxType::YesNo), BoxResult::No);
  EXPECT_EQ(MessageBoxFromStringId(kTable, 2, kNeutral, BoxType::Ok, 77), BoxResult::Ok);
  EXPECT_EQ(messenger.asked[0].text, "%s speichern?");
  EXPECT_THAT(messenger.asked[0].answers, ElementsAre("Yes", "No", "Cancel"));
  EXPECT_THAT(messenger.asked[3].answers, ElementsAre("OK"));
  EXPECT_EQ(HelpContextOf(23600, kHelpFromStringId), 23600);
  EXPECT_EQ(HelpContextOf(23600, 5), 5);
}

}  // namespace
}  // namespace kavolt::platform::forms
