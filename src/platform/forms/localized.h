// Strings and messages by id in the interface language, with the neutral texts as fallback.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/resources.h"
#include "platform/printf.h"

namespace kavolt::platform::forms {

// Kinds of message box: its buttons.
enum class BoxType : std::uint32_t {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
};

// What a message box answers: the button pressed.
enum class BoxResult : int {
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7
};

// The help topic of a message: the one given, or the string's own id for -1.
inline constexpr int kHelpFromStringId = -1;
constexpr int HelpContextOf(int stringId, int helpContext) {
  return helpContext == kHelpFromStringId ? stringId : helpContext;
}

// Loads the string of the id into `out`. False when `out` is null or the table has no such string,
// which leaves `out` empty.
bool LoadLocalizedString(std::string* out, const StringTable& strings, int id, LanguageId language);

// Shows the string of the id with the buttons of the type, through the process's messenger, and
// answers the button pressed. A box closed without a button answers Cancel where it has one, and
// else its last button.
BoxResult MessageBoxFromStringId(const StringTable& strings, int id, LanguageId language,
                                 BoxType type, int helpContext = kHelpFromStringId);

// Messages are formatted by the one engine of C formats.
using FormatArgument = MessageArgument;
using platform::FormatPrintf;

// Formats the arguments with the string of the id as format; nothing happens when `out` is null.
void FormatFromStringId(std::string* out, const StringTable& strings, int id, LanguageId language,
                        std::span<const FormatArgument> arguments);

}  // namespace kavolt::platform::forms
