#include "editor/dialogs/windows_dialog.h"

#include "editor/dialogs/notifications.h"
#include "editor/frame/window_menu.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
namespace style = forms::style;

constexpr forms::ControlTemplate kControls[] = {
    {-1, ControlKind::Label, "&Select window:", 0, {7, 7, 120, 8}},
    {kWindowsList, ControlKind::ListBox, "", style::kVScroll, {7, 18, 180, 100}},
    {forms::kOk, ControlKind::DefaultButton, "&Activate", 0, {194, 18, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {194, 36, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{"Windows", {251, 125}, {}, kControls};

}  // namespace

const forms::DialogTemplate& WindowsDialogTemplate() { return kDialog; }

void WindowsPresenter::OnInit() {
  form().SetItems(kWindowsList, titles_);
  if (!titles_.empty()) form().Select(kWindowsList, 0);
}

void WindowsPresenter::Choose() {
  const int index = form().Selection(kWindowsList);
  if (index < 0 || index >= static_cast<int>(titles_.size())) return;
  host().Close(kFirstWindowItem + index);
}

void WindowsPresenter::OnCommand(int id, forms::Notification notification) {
  if ((id == forms::kOk && IsPress(notification)) ||
      (id == kWindowsList && notification == forms::Notification::DoubleClicked)) {
    Choose();
    return;
  }
  Presenter::OnCommand(id, notification);
}

}  // namespace kavolt::editor
