#include "editor/dialogs/host_code_bar.h"

namespace kavolt::editor {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr forms::ControlTemplate kControls[] = {
    {kHostCodeDone, ControlKind::Button, "&Done", 0, {4, 3, 50, 14}},
    {kHostCodeApply, ControlKind::Button, "&Apply", 0, {58, 3, 50, 14}},
};

constexpr forms::DialogTemplate kBar{"", {112, 20}, {}, kControls};

}  // namespace

const forms::DialogTemplate& HostCodeBarTemplate() { return kBar; }

void HostCodeBarPresenter::OnInit() { form().Enable(kHostCodeApply, apply_ != nullptr); }

void HostCodeBarPresenter::OnCommand(int id, forms::Notification notification) {
  if (notification != forms::Notification::Clicked) return;
  if (id == kHostCodeDone) done_();
  if (id == kHostCodeApply && apply_) apply_();
}

}  // namespace kavolt::editor
