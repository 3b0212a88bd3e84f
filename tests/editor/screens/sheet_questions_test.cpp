// A question that a sheet's page asks reaches the process's messenger with the answers it offers,
// and the answer chosen comes back to the page.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/customize_dialog.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor::ui {
namespace {

TEST(SheetQuestions, TheCustomizeSheetOffersTheAnswersItIsGivenAndReturnsTheOneChosen) {
  CustomizeSheet sheet(
      {}, [](int, bool) {}, {}, [](int) { return std::string(); }, nullptr);
  test::ScriptedMessenger messenger({1, std::nullopt});
  constexpr std::array<std::string_view, 2> kAnswers = {"Yes", "No"};
  EXPECT_EQ(sheet.Ask("Customize", "Keep the bar?", kAnswers), 1);
  EXPECT_EQ(sheet.Ask("Customize", "Keep the bar?", kAnswers), std::nullopt);
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_EQ(messenger.asked[0].caption, "Customize");
  EXPECT_EQ(messenger.asked[0].text, "Keep the bar?");
  EXPECT_EQ(messenger.asked[0].answers, (std::vector<std::string>{"Yes", "No"}));
}

}  // namespace
}  // namespace kavolt::editor::ui
