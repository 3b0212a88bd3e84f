#include "editor/dialogs/customize_sheet.h"

#include <gtest/gtest.h>

#include <utility>

#include "silent_host.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;

TEST(CustomizeSheet, SelectingToolBarsShowsAndHidesOnlyThoseThatChanged) {
  std::vector<std::pair<int, bool>> shown;
  ToolBarsPresenter presenter({{"Standard", true}, {"Edit", false}, {"Build", true}},
                              [&](int index, bool visible) { shown.emplace_back(index, visible); });
  forms::Form form;
  test::SilentHost host;
  presenter.Attach(&form, &host);
  presenter.OnInit();
  EXPECT_EQ(form.Items(kToolBarList).size(), 3u);
  EXPECT_EQ(form.Selections(kToolBarList), (std::vector<int>{0, 2}));

  form.SetSelections(kToolBarList, {1, 2});
  presenter.OnCommand(kToolBarList, forms::Notification::SelectionChanged);
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  presenter.OnCommand(kToolBarList, forms::Notification::SelectionChanged);
  EXPECT_EQ(shown.size(), 2u);  // nothing changed since

  presenter.OnCommand(forms::kOk, forms::Notification::Clicked);
  EXPECT_EQ(host.closed, forms::kOk);
}

TEST(CustomizeSheet, CommandsPageListsTheButtonsOfTheChosenBar) {
  CommandsPresenter presenter({{"Standard", {57600, 57601}}, {"Find", {57636}}, {"Empty", {}}},
                              [](int id) { return "command " + std::to_string(id); });
  forms::Form form;
  test::SilentHost host;
  presenter.Attach(&form, &host);
  presenter.OnInit();
  EXPECT_EQ(form.Items(kCategoryList), (std::vector<std::string>{"Standard", "Find", "Empty"}));
  EXPECT_EQ(form.Items(kButtonList), (std::vector<std::string>{"command 57600", "command 57601"}));
  EXPECT_EQ(form.Text(kButtonCount), "2 buttons");

  form.Select(kCategoryList, 1);
  presenter.OnCommand(kCategoryList, forms::Notification::SelectionChanged);
  EXPECT_EQ(form.Items(kButtonList), (std::vector<std::string>{"command 57636"}));
  form.Select(kCategoryList, 2);
  presenter.OnCommand(kCategoryList, forms::Notification::SelectionChanged);
  EXPECT_TRUE(form.Items(kButtonList).empty());
  EXPECT_EQ(form.Text(kButtonCount), "");
}

}  // namespace
}  // namespace kavolt::editor
