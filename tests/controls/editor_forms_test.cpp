#include "controls/editor_forms.h"

#include <gtest/gtest.h>

#include "support/silent_host.h"

namespace kavolt::controls {
namespace {

using platform::forms::Notification;

// The window reports the focus coming and going besides commands; each control of a dialog acts
// on its own notification only.
constexpr Notification kEveryNotification[] = {
    Notification::Clicked,          Notification::DoubleClicked, Notification::Changed,
    Notification::SelectionChanged, Notification::FocusGained,   Notification::FocusLost,
    Notification::Scrolled};

TEST(EditorForms, TheRangeDialogActsOnlyOnTheNotificationOfEachCommand) {
  KRangeControl control;
  control.Init(1, 100, 5, 50, 0, 0);
  RangeEditorPresenter presenter(control);
  platform::forms::Form form;
  test::SilentHost host;
  presenter.Attach(&form, &host);
  presenter.OnInit();
  const struct {
    int id;
    Notification handled;
  } commands[] = {{kRangeFromAuto, Notification::Clicked},
                  {kRangeToAuto, Notification::Clicked},
                  {kRangeFrom, Notification::FocusLost},
                  {kRangeTo, Notification::FocusLost},
                  {platform::forms::kOk, Notification::Clicked},
                  {platform::forms::kCancel, Notification::Clicked}};
  // What each handled command would change: a checked box disables its field, an end past the
  // maximum is pulled back, and the buttons close.
  form.SetChecked(kRangeFromAuto, true);
  form.SetChecked(kRangeToAuto, true);
  form.SetText(kRangeFrom, "80");
  form.SetText(kRangeTo, "500");
  const platform::forms::Form typed = form;
  for (const auto& command : commands) {
    for (const Notification notification : kEveryNotification) {
      if (notification == command.handled) continue;
      presenter.OnCommand(command.id, notification);
    }
  }
  for (const int id : {kRangeFrom, kRangeTo}) {
    EXPECT_EQ(form.Text(id), typed.Text(id)) << id;
    EXPECT_EQ(form.Enabled(id), typed.Enabled(id)) << id;
  }
  EXPECT_FALSE(host.closed);

  presenter.OnCommand(kRangeFromAuto, Notification::Clicked);
  EXPECT_FALSE(form.Enabled(kRangeFrom));
  presenter.OnCommand(kRangeTo, Notification::FocusLost);
  EXPECT_EQ(form.Text(kRangeTo), "100");
  presenter.OnCommand(platform::forms::kCancel, Notification::Clicked);
  EXPECT_EQ(host.closed, platform::forms::kCancel);
}

TEST(EditorForms, ThePaletteDialogActsOnlyOnTheNotificationOfEachCommand) {
  CKPaletteEditor editor;
  PaletteEditorPresenter presenter(editor);
  platform::forms::Form form;
  test::SilentHost host;
  presenter.Attach(&form, &host);
  presenter.OnInit();
  const int channel = editor.GetActiveColor();
  const int interpolation = editor.GetInterpolation();
  form.Select(CKPaletteEditor::kInterpolation, 1 - interpolation);
  const int other = CKPaletteEditor::kRedButton + (channel + 1) % 3;
  for (const Notification notification : kEveryNotification) {
    if (notification != Notification::Clicked) presenter.OnCommand(other, notification);
    if (notification != Notification::SelectionChanged) {
      presenter.OnCommand(CKPaletteEditor::kInterpolation, notification);
    }
  }
  EXPECT_EQ(editor.GetActiveColor(), channel);
  EXPECT_EQ(editor.GetInterpolation(), interpolation);
  EXPECT_FALSE(host.closed);

  presenter.OnCommand(other, Notification::Clicked);
  EXPECT_EQ(editor.GetActiveColor(), (channel + 1) % 3);
  presenter.OnCommand(CKPaletteEditor::kInterpolation, Notification::SelectionChanged);
  EXPECT_EQ(editor.GetInterpolation(), 1 - interpolation);
}

}  // namespace
}  // namespace kavolt::controls
