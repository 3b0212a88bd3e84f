#include "editor/frame/window_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/dialogs/windows_dialog.h"
#include "editor/frame/frame_layout.h"
#include "silent_host.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;

TEST(WindowMenu, ListsNineWindowsThenTheWindowsDialog) {
  std::vector<std::string> titles;
  for (int i = 1; i <= 11; ++i) titles.push_back("w" + std::to_string(i) + ".c");
  const std::vector<WindowItem> items = WindowListItems(titles);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].id, kFirstWindowItem);
  EXPECT_EQ(items[0].text, "&1 w1.c");
  EXPECT_EQ(items[8].id, kFirstWindowItem + 8);
  EXPECT_EQ(items[8].text, "&9 w9.c");
  EXPECT_EQ(items[9].id, kMoreWindows);
  titles.resize(9);
  EXPECT_EQ(WindowListItems(titles).back().id, kFirstWindowItem + 8);  // nine fit
}

TEST(WindowMenu, TilesFillTheAreaInEqualBands) {
  struct Case {
    int count;
    bool stacked;
    std::vector<int> starts;  // y when stacked, else x
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {3, true, {0, 100, 200}, {100, 100, 101}},
      {3, false, {0, 200, 400}, {200, 200, 200}},
      {1, true, {0}, {301}},
  };
  for (const Case& item : cases) {
    const std::vector<TileRect> rects = TileRects(item.count, 600, 301, item.stacked);
    ASSERT_EQ(rects.size(), item.starts.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(item.stacked ? rects[i].y : rects[i].x, item.starts[i]) << item.count << i;
      EXPECT_EQ(item.stacked ? rects[i].height : rects[i].width, item.sizes[i]) << item.count << i;
      EXPECT_EQ(item.stacked ? rects[i].width : rects[i].height, item.stacked ? 600 : 301);
    }
  }
  EXPECT_TRUE(TileRects(0, 600, 300, true).empty());
}

TEST(WindowsDialog, EndsWithTheChosenWindowsCommand) {
  for (const auto notification :
       {forms::Notification::Clicked, forms::Notification::DoubleClicked}) {
    forms::Form form;
    test::SilentHost host;
    WindowsPresenter presenter({"a.c", "b.c", "c.c"});
    presenter.Attach(&form, &host);
    presenter.OnInit();
    EXPECT_EQ(form.Selection(kWindowsList), 0);
    form.Select(kWindowsList, 2);
    const int control =
        notification == forms::Notification::Clicked ? int{forms::kOk} : int{kWindowsList};
    presenter.OnCommand(control, notification);
    EXPECT_EQ(host.closed, kFirstWindowItem + 2);
  }
  forms::Form form;
  test::SilentHost host;
  WindowsPresenter presenter({});
  presenter.Attach(&form, &host);
  presenter.OnInit();
  presenter.OnCommand(forms::kOk, forms::Notification::Clicked);  // nothing to choose
  EXPECT_FALSE(host.closed);
}

// Windows of one document are numbered in the order they were opened; a document's only window
// has no number.
TEST(WindowMenu, NumbersTheWindowsOfADocumentThatHasSeveral) {
  const int a = 0, b = 0;
  const std::vector<const void*> documents{&a, &b, &a, &a};
  EXPECT_THAT(WindowNumbers(documents), ::testing::ElementsAre(1, 0, 2, 3));
  EXPECT_EQ(NumberedTitle("a.c*", 2), "a.c*:2");
  EXPECT_EQ(NumberedTitle("b.c", 0), "b.c");
}

// A prompt is its text up to the first line feed and a tip what follows; every button and every
// bar's or pane's switch has both, and the listed windows share the first one's.
TEST(CommandPrompts, EveryButtonAndSwitchHasAPromptAndATip) {
  std::vector<int> ids;
  for (const ToolBarInfo& bar : ToolBars()) {
    if (bar.toggleCommand != 0) ids.push_back(bar.toggleCommand);
    for (int id : bar.commands)
      if (id != 0) ids.push_back(id);
  }
  for (const PaneInfo& pane : Panes()) ids.push_back(pane.toggleCommand);
  for (int id : ids) {
    const std::string_view prompt = CommandPrompt(id);
    EXPECT_FALSE(prompt.empty()) << id;
    EXPECT_EQ(prompt.find('\n'), std::string_view::npos) << id;
    EXPECT_FALSE(CommandTip(id).empty()) << id;
    EXPECT_LE(CommandTip(id).size(), kMostTipCharacters) << id;
  }
  EXPECT_EQ(CommandText(kFileOpen),
            std::string(CommandPrompt(kFileOpen)) + "\n" + std::string(CommandTip(kFileOpen)));
  EXPECT_EQ(CommandPrompt(kFirstWindowItem + 8), CommandPrompt(kFirstWindowItem));
  EXPECT_NE(CommandPrompt(kMoreWindows), CommandPrompt(kFirstWindowItem));
  EXPECT_TRUE(CommandPrompt(kDeleteCommand).empty());
}

}  // namespace
}  // namespace kavolt::editor
