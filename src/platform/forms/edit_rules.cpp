#include "platform/forms/edit_rules.h"

#include <algorithm>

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

std::string TypeWithinLimit(std::string_view text, std::size_t from, std::size_t to,
                            std::string_view typed, std::size_t limit) {
  from = std::min(from, text.size());
  to = std::clamp(to, from, text.size());
  const std::size_t kept = text.size() - (to - from);
  const std::size_t room = kept < limit ? limit - kept : 0;
  std::string result(text.substr(0, from));
  result.append(typed.substr(0, room)).append(text.substr(to));
  return result;
}

}  // namespace kavolt::platform::forms
