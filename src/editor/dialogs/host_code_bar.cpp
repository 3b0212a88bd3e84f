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

// Applying goes through the host's link to the editor, which is not there yet: the button waits
// for it, disabled.
void HostCodeBarPresenter::OnInit() { form().Enable(kHostCodeApply, false); }

void HostCodeBarPresenter::OnCommand(int id, forms::Notification notification) {
  if (id == kHostCodeDone && notification == forms::Notification::Clicked) done_();
}

}  // namespace kavolt::editor
