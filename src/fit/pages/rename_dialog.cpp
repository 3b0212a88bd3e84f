#include "fit/pages/rename_dialog.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;

constexpr ControlTemplate kControls[] = {
    {kRenameMessage, ControlKind::Label, "", 0, {7, 7, 206, 18}},
    {-1, ControlKind::Label, "Name:", 0, {7, 31, 28, 9}},
    {kRenameEdit, ControlKind::Edit, "", platform::forms::style::kAutoHScroll, {37, 29, 176, 13}},
    {platform::forms::kOk, ControlKind::DefaultButton, "OK", 0, {57, 50, 50, 14}},
    {platform::forms::kCancel, ControlKind::Button, "Cancel", 0, {113, 50, 50, 14}},
};

constexpr DialogTemplate kTemplate{"Rename function", {220, 71}, {}, kControls};

}  // namespace

const DialogTemplate& RenameTemplate() { return kTemplate; }

void RenameDialog::OnInit() {
  host().Beep();
  form().SetText(kRenameMessage, message_);
  form().SetText(kRenameEdit, name_);
  host().Focus(kRenameEdit);
}

void RenameDialog::OnCommand(int id, platform::forms::Notification notification) {
  if (id == platform::forms::kOk && notification == platform::forms::Notification::Clicked)
    name_ = form().Text(kRenameEdit);
  Presenter::OnCommand(id, notification);
}

}  // namespace kavolt::fit
