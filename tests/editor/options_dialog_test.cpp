#include "editor/dialogs/options_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;

class FakeHost : public forms::FormHost {
 public:
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view text,
                         std::span<const std::string_view>) override {
    messages.emplace_back(text);
    return std::nullopt;
  }
  void Close(int result) override { closed = result; }
  void Focus(int id) override { focused = id; }
  void Beep() override {}

  std::vector<std::string> messages;
  std::optional<int> closed;
  int focused = 0;
};

class OptionsDialogTest : public testing::Test {
 protected:
  void Start(const EditorOptions& options) {
    presenter_ = std::make_unique<OptionsPresenter>(options, chooser, 96);
    presenter_->Attach(&form, &host);
    presenter_->OnInit();
  }
  void Send(int id, forms::Notification notification = forms::Notification::Clicked) {
    presenter_->OnCommand(id, notification);
  }
  void Pick(int id, int index) {
    form.Select(id, index);
    Send(id, forms::Notification::SelectionChanged);
  }
  OptionsPresenter& Presenter() { return *presenter_; }

  forms::Form form;
  FakeHost host;
  OptionsPresenter::FontChooser chooser;
  std::unique_ptr<OptionsPresenter> presenter_;
};

TEST_F(OptionsDialogTest, RefusesTabSizesOutsideOneToTwenty) {
  Start({});
  for (const char* text : {"0", "21", "", "4x"}) {
    form.SetText(kTabSizeEdit, text);
    Send(forms::kOk);
    EXPECT_FALSE(host.closed) << text;
    EXPECT_EQ(host.focused, kTabSizeEdit);
  }
  EXPECT_EQ(host.messages.size(), 4u);
  // Focus moving over OK is no press: no check, no message, no close.
  Send(forms::kOk, forms::Notification::FocusGained);
  Send(forms::kOk, forms::Notification::FocusLost);
  EXPECT_EQ(host.messages.size(), 4u);
  for (const char* text : {"1", "20"}) {
    form.SetText(kTabSizeEdit, text);
    Send(forms::kOk);
    EXPECT_EQ(host.closed, forms::kOk) << text;
    EXPECT_EQ(Presenter().Result().tabSize, std::stoi(text));
  }
}

TEST_F(OptionsDialogTest, ColoursShowAsTheirNearestPaletteEntry) {
  EditorOptions options;
  options.colours[kTextColourSlot] = 0x010101;  // the text, listed first
  options.colours[1] = 0x0000FE;                // comments: nearly red
  Start(options);
  EXPECT_EQ(form.SelectedItem(kColourCombo), "Black");
  Pick(kElementList, 2);
  EXPECT_EQ(form.SelectedItem(kColourCombo), "Red");
  // A colour chosen for one element stays with it.
  Pick(kColourCombo, 16);
  Pick(kElementList, 3);
  Pick(kElementList, 2);
  EXPECT_EQ(form.SelectedItem(kColourCombo), "Blue");
  form.SetText(kTabSizeEdit, "4");
  Send(forms::kOk);
  EXPECT_EQ(Presenter().Result().colours[1], 0xFF0000u);
  EXPECT_EQ(Presenter().Result().colours[kTextColourSlot], 0x010101u) << "kept exactly";
}

TEST_F(OptionsDialogTest, NearestColourTakesTheFirstOfEquals) {
  // Halfway between black (0) and dark red (0x80): both at the same distance.
  EXPECT_EQ(NearestPaletteEntry(0x000040), 0);
  EXPECT_EQ(DefaultPalette()[NearestPaletteEntry(0xFEFEFE)].name, "White");
}

TEST_F(OptionsDialogTest, KeywordCaseFollowsColouring) {
  Start({});
  form.SetChecked(kColouringBox, false);
  Send(kColouringBox);
  EXPECT_FALSE(form.Enabled(kKeywordCaseBox));
  EXPECT_TRUE(form.IsChecked(kKeywordCaseBox));
  form.SetChecked(kColouringBox, true);
  Send(kColouringBox);
  EXPECT_TRUE(form.Enabled(kKeywordCaseBox));
}

TEST_F(OptionsDialogTest, FontTakesFaceAndHeightOnly) {
  chooser = [](const EditorFont&) {
    return EditorFont{.face = "Liberation Mono", .height = -16, .charset = 7};
  };
  Start({});
  Send(kFontButton);
  EXPECT_EQ(form.Text(kFontText), "Liberation Mono, 12 pt");
  form.SetText(kTabSizeEdit, "4");
  Send(forms::kOk);
  EXPECT_EQ(Presenter().Result().font.height, -16);
  EXPECT_EQ(Presenter().Result().font.charset, 0);
}

}  // namespace
}  // namespace kavolt::editor
