// Which notifications of a control carry the user's intent: a control also tells of focus
// moving onto it and off it, and a presenter that took those as presses would act twice.
#pragma once

#include "platform/forms/presenter.h"

namespace kavolt::editor {

// A press of a button, a check box or a radio button, by the mouse, Enter or Space.
inline bool IsPress(platform::forms::Notification notification) {
  return notification == platform::forms::Notification::Clicked;
}

// A text typed into a box, or an entry picked from its list.
inline bool IsEdit(platform::forms::Notification notification) {
  return notification == platform::forms::Notification::Changed ||
         notification == platform::forms::Notification::SelectionChanged;
}

}  // namespace kavolt::editor
