#include "platform/forms/presenter.h"

namespace kavolt::platform::forms {

void Presenter::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  if (id == kOk || id == kCancel) host().Close(id);
}

}  // namespace kavolt::platform::forms
