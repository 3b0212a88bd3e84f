// What the dialogs' edit boxes do with keys and typing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// The text after `typed` replaces the characters from `from` to `to`. A limit binds typing only:
// what would pass it is not taken, but a text that is longer already is kept whole.
std::string TypeWithinLimit(std::string_view text, std::size_t from, std::size_t to,
                            std::string_view typed, std::size_t limit);

}  // namespace kavolt::platform::forms
