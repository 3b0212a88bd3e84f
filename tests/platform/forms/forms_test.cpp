#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"
#include "platform/forms/resources.h"

namespace kavolt::platform::forms {
namespace {

using ::testing::ElementsAre;
using Change = std::pair<int, Field>;

TEST(Form, NotifiesOnlyRealChanges) {
  Form form;
  std::vector<Change> changes;
  form.Watch([&](int id, Field field) { changes.emplace_back(id, field); });
  form.SetText(10, "a");
  form.SetText(10, "a");
  form.Enable(10, true);  // already enabled
  form.Enable(10, false);
  form.SetChecked(11, true);
  form.SetChecked(11, Check::Checked);
  EXPECT_THAT(changes, ElementsAre(Change{10, Field::Text}, Change{10, Field::Enabled},
                                   Change{11, Field::Checked}));
  EXPECT_EQ(form.Text(10), "a");
  EXPECT_FALSE(form.Enabled(10));
  EXPECT_TRUE(form.IsChecked(11));
}

TEST(Form, UnsetControlsReadAsDefaults) {
  const Form form;
  EXPECT_EQ(form.Text(99), "");
  EXPECT_TRUE(form.Enabled(99));
  EXPECT_TRUE(form.Visible(99));
  EXPECT_EQ(form.Selection(99), -1);
  EXPECT_FALSE(form.Has(99));
}

TEST(Form, SelectionFollowsTheItems) {
  Form form;
  form.SetItems(5, {"one", "two", "three"});
  form.Select(5, 2);
  EXPECT_EQ(form.SelectedItem(5), "three");
  form.Select(5, 7);  // no such item: ignored
  EXPECT_EQ(form.Selection(5), 2);
  form.SetItems(5, {"one", "two"});  // the selected item went away
  EXPECT_EQ(form.Selection(5), -1);
  form.SetSelections(5, {0, 1, 4});
  EXPECT_THAT(form.Selections(5), ElementsAre(0, 1));
  form.Select(5, -1);
  EXPECT_TRUE(form.Selections(5).empty());
}

// Known pairs: the system font of 8 points gives base units of 6 by 13 pixels, at which a button
// of 50 by 14 dialog units is the familiar 75 by 23.
TEST(DialogUnits, ConvertThroughTheAverageCharacter) {
  EXPECT_EQ(AverageCharSize(286, 13).width, 6);
  EXPECT_EQ(AverageCharSize(285, 13).width, 5);
  const CharSize base{6, 13};
  const PixelRect button = ToPixels({7, 7, 50, 14}, base);
  EXPECT_EQ(button.width, 75);
  EXPECT_EQ(button.height, 23);
  EXPECT_EQ(button.x, 11);  // 10.5 rounds up
  EXPECT_EQ(button.y, 11);  // 11.375
  // Neighbours in dialog units stay neighbours in pixels.
  const PixelRect next = ToPixels({57, 7, 50, 14}, base);
  EXPECT_EQ(button.x + button.width, next.x);
  EXPECT_EQ(HorizontalPixels(-2, base), -3);
}

constexpr Resource<std::string_view> kStrings[] = {
    {100, kNeutral, "Cancel"},
    {100, kGerman, "Abbrechen"},
    {101, kGerman, "Nur Deutsch"},
    {102, kEnglish, "English only"},
};
constexpr ResourceTable kTable{kStrings};

TEST(Resources, FallBackToTheNeutralLanguage) {
  struct Case {
    int id;
    LanguageId language;
    const char* expected;  // null: not found
  };
  const Case cases[] = {
      {100, kNeutral, "Cancel"}, {100, kGerman, "Abbrechen"},      {100, kJapanese, "Cancel"},
      {100, kEnglish, "Cancel"}, {101, kGerman, "Nur Deutsch"},    {101, kNeutral, nullptr},
      {101, kEnglish, nullptr},  {102, kJapanese, "English only"}, {103, kGerman, nullptr},
  };
  for (const auto& c : cases) {
    const auto found = LoadString(kTable, c.id, c.language);
    SCOPED_TRACE(testing::Message() << c.id << " in " << c.language);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found.has_value());
    } else {
      EXPECT_EQ(found, c.expected);
    }
  }
}

class RecordingHost : public FormHost {
 public:
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view,
                         std::span<const std::string_view>) override {
    return std::nullopt;
  }
  void Close(int result) override { closed.push_back(result); }
  void Focus(int) override {}
  void Beep() override {}
  std::vector<int> closed;
};

TEST(Presenter, OkAndCancelCloseByDefault) {
  Form form;
  RecordingHost host;
  Presenter presenter;
  presenter.Attach(&form, &host);
  presenter.OnCommand(kOk, Notification::Clicked);
  presenter.OnCommand(kCancel, Notification::Clicked);
  presenter.OnCommand(kOk, Notification::FocusGained);
  constexpr int kOtherButton = 1021;
  presenter.OnCommand(kOtherButton, Notification::Clicked);
  EXPECT_THAT(host.closed, ElementsAre(kOk, kCancel));
}

}  // namespace
}  // namespace kavolt::platform::forms
