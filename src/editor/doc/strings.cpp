#include "editor/doc/strings.h"

namespace kavolt::editor {
namespace {

struct EditorString {
  StringId id;
  std::string_view text;
};

constexpr EditorString kStrings[] = {
    {kAskReloadString,
     "This file has been changed by another program. Do you want to load it again?"},
    {kReloadFailedString, "The file could not be loaded again: "},
    {kAskSaveHostCodeString, "Save the changes to the code before closing?"},
    {kSaveFailedString, "Could not save %s."},
    {kAlreadyInWorkspaceString, "Already in the workspace: %s"},
    {kOpenIncludeString, "Open \"%s\""},
    {kIncludeMissingString, "Cannot find the included file %s."},
    {kNoSectionAtCaretString, "Put the caret on the header [Name] of the section to run."},
    {kRunWhilePausedString, "A run is paused in the editor. Go on or stop it first."},
    {kCoreBusyString, "The application is running a script; the editor closes once it has ended."},
    {kPausedCloseString, "A run is paused in the editor: go on or stop it before closing."},
};

}  // namespace

std::string_view LoadEditorString(StringId id) {
  for (const EditorString& entry : kStrings) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace kavolt::editor
