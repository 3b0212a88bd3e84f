#include "editor/dialogs/find_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/edit/code_edit_view.h"
#include "fake_surface.h"
#include "silent_host.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using testing::ElementsAre;

class FindDialogsTest : public testing::Test {
 protected:
  FindDialogsTest() : view(surface) {
    buffer.InitNew();
    view.AttachBuffer(&buffer);
  }
  void SetText(std::string_view text) {
    buffer.InsertText(nullptr, {0, 0}, text, nullptr);
    view.MoveCaretTo({0, 0});
  }
  FindContext Context() {
    return {.activeView = [this] { return &view; },
            .loadSettings = [this] { return settings; },
            .changeSettings = [this](const platform::SettingsChange& change) { change(settings); },
            .focusView = {}};
  }
  void Start(forms::Presenter& presenter) {
    presenter.Attach(&form, &host);
    presenter.OnInit();
  }
  std::string Line(int line) const { return std::string(buffer.GetLine(line)); }
  // What a window delivers for one press of a button: the focus comes to it, the press, and the
  // focus moves on.
  static void Press(forms::Presenter& presenter, int id) {
    for (const forms::Notification notification :
         {forms::Notification::FocusGained, forms::Notification::Clicked,
          forms::Notification::FocusLost}) {
      presenter.OnCommand(id, notification);
    }
  }

  test::FakeSurface surface;
  TextBuffer buffer;
  CodeEditView view;
  platform::IniFile settings;
  forms::Form form;
  test::SilentHost host;
};

TEST_F(FindDialogsTest, ReplaceAllStopsWhenItComesBackToItsFirstMatch) {
  SetText("a b a\ra");
  ReplacePresenter presenter(Context(), {});
  Start(presenter);
  form.SetText(kFindTextCombo, "a");
  form.SetText(kReplaceTextCombo, "aa");
  kavolt::test::ScriptedMessenger messenger;
  presenter.OnCommand(kReplaceAllButton, forms::Notification::Clicked);
  EXPECT_EQ(Line(0), "aa b aa");
  EXPECT_EQ(Line(1), "aa");
}

TEST_F(FindDialogsTest, EachPressRunsItsCommandOnce) {
  SetText("a b a");
  kavolt::test::ScriptedMessenger messenger;
  ReplacePresenter replace(Context(), {});
  Start(replace);
  form.SetText(kFindTextCombo, "a");
  form.SetText(kReplaceTextCombo, "aa");
  Press(replace, kReplaceAllButton);
  EXPECT_EQ(Line(0), "aa b aa");
  EXPECT_EQ(messenger.asked.size(), 1u);  // the pass's end, said once

  view.MoveCaretTo({0, 0});
  FindPresenter find(Context(), "");
  Start(find);
  form.SetText(kFindTextCombo, "b");
  Press(find, forms::kOk);
  EXPECT_EQ(view.GetSelection().start, (TextPos{3, 0}));  // the first hit, not the second
  Press(find, forms::kOk);
  EXPECT_EQ(view.GetSelection().start, (TextPos{3, 0}));  // the only one, found again by wrapping
  form.SetText(kFindTextCombo, "z");
  Press(find, forms::kOk);
  EXPECT_EQ(messenger.asked.size(), 2u);  // one "cannot find" for one press
}

TEST_F(FindDialogsTest, FindButtonNeedsATextAndSearchesUpWithWrapping) {
  SetText("one two\rtwo three\rfour");
  FindPresenter presenter(Context(), "");
  Start(presenter);
  EXPECT_FALSE(form.Enabled(forms::kOk));
  form.SetText(kFindTextCombo, "two");
  presenter.OnCommand(kFindTextCombo, forms::Notification::Changed);
  EXPECT_TRUE(form.Enabled(forms::kOk));
  form.SetChecked(kSearchDownRadio, false);
  form.SetChecked(kSearchUpRadio, true);
  presenter.OnCommand(forms::kOk, forms::Notification::Clicked);  // from the start: wraps
  EXPECT_EQ(view.GetSelection().start, (TextPos{0, 1}));
  presenter.OnCommand(forms::kOk, forms::Notification::Clicked);
  EXPECT_EQ(view.GetSelection().start, (TextPos{4, 0}));
}

// Find Next repeats what the dialog searched for, not the word that it proposed when it opened.
TEST_F(FindDialogsTest, FindNextRepeatsTheDialogsSearch) {
  SetText("f(b)\rb");
  const FindSetup setup = view.Find().PrepareFind(0);
  EXPECT_EQ(setup.text, "f");  // the word at the caret
  FindPresenter presenter(Context(), setup.text);
  Start(presenter);
  form.SetText(kFindTextCombo, "b");
  Press(presenter, forms::kOk);
  EXPECT_EQ(view.GetSelection().start, (TextPos{2, 0}));
  view.Find().RepeatFind(false);
  EXPECT_EQ(view.GetSelection().start, (TextPos{0, 1}));
}

TEST_F(FindDialogsTest, HistoriesKeepTenAndTheBoxUsesTheDialogsOptions) {
  SetText("Alpha alpha");
  for (int i = 1; i <= 11; ++i) FindFromBox(Context(), "  word" + std::to_string(i) + " ");
  const std::vector<std::string> history = LoadFindBoxHistory(settings);
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "word11");
  EXPECT_EQ(history.back(), "word2");

  settings.SetValue(kFindSection, "MatchCase", "1");
  view.MoveCaretTo({0, 0});
  kavolt::test::ScriptedMessenger messenger;
  FindFromBox(Context(), "alpha");
  EXPECT_EQ(view.GetSelection().start, (TextPos{6, 0}));
}

// The dialog's text is UTF-8; a file of the system's code page holds other bytes for it.
TEST_F(FindDialogsTest, TheDialogAndTheBoxSearchInTheBytesOfTheText) {
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("latin.txt",
                          "Ma\xdf und Stra\xdf"
                          "e\r\n");
  ASSERT_TRUE(buffer.LoadFile("latin.txt"));
  ASSERT_FALSE(buffer.IsUtf8());
  FindPresenter presenter(Context(), "");
  Start(presenter);
  kavolt::test::ScriptedMessenger messenger;
  form.SetText(kFindTextCombo, "\u00dfe");
  presenter.OnCommand(forms::kOk, forms::Notification::Clicked);
  EXPECT_EQ(view.GetSelection().start, (TextPos{12, 0}));
  EXPECT_EQ(view.GetSelection().end, (TextPos{14, 0}));
  view.MoveCaretTo({0, 0});
  FindFromBox(Context(), "a\u00df");
  EXPECT_EQ(view.GetSelection().start, (TextPos{1, 0}));
  EXPECT_TRUE(messenger.asked.empty());
  FindFromBox(Context(), "\u30a2");  // no such character in the code page: said, nothing moves
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_EQ(view.GetSelection().start, (TextPos{1, 0}));
}

}  // namespace
}  // namespace kavolt::editor
