#include "platform/forms/edit_rules.h"

namespace kavolt::platform::forms {

EditKeyAction ActionForKey(EditKey key, bool inList, bool shift) {
  switch (key) {
    case EditKey::Enter:
    case EditKey::Escape:
      return inList ? EditKeyAction::Commit : EditKeyAction::Default;
    case EditKey::Tab:
      return shift ? EditKeyAction::FocusPrevious : EditKeyAction::FocusNext;
    case EditKey::Other:
      break;
  }
  return EditKeyAction::Default;
}

}  // namespace kavolt::platform::forms
