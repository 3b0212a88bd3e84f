// What the dialogs' edit boxes do with the keys that end or leave an edit.
#pragma once

namespace kavolt::platform::forms {

enum class EditKey { Enter, Escape, Tab, Other };

enum class EditKeyAction {
  Default,        // the edit box handles the key itself
  Commit,         // the list stores the typed text and closes the editor
  FocusNext,      // then the key's default handling
  FocusPrevious,  // likewise
};

// An editor in a list hands Enter and Escape to the list, which keeps the typed text for both.
// Tab moves the focus, backwards with Shift, in every edit box.
EditKeyAction ActionForKey(EditKey key, bool inList, bool shift);

}  // namespace kavolt::platform::forms
