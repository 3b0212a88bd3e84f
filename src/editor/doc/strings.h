// The editor's own texts that documents and the application show, by their numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::editor {

enum StringId : std::int32_t {
  kAskReloadString = 57679,
  kReloadFailedString = 57680,
  kAskSaveHostCodeString = 60726,
  kSaveFailedString = 60728,
  kAlreadyInWorkspaceString = 60729,
  kOpenIncludeString = 58654,
  kIncludeMissingString = 60721,
  kNoSectionAtCaretString = 58650,
  kRunWhilePausedString = 58653,
  kCoreBusyString = 32900,
  kPausedCloseString = 32901,
};

std::string_view LoadEditorString(StringId id);

// Between the path and the question whether to reload it.
inline constexpr std::string_view kPathSeparator = "\n\n";

}  // namespace kavolt::editor
