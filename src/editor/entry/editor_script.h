// The script object through which scripts open files in the editor, and its export.
//
//   editor.open(FILE [, FUNCTION [, OPTION]])
//
// shows the editor and opens FILE, at FUNCTION when one is given. A FILE of exactly "<shared>"
// only shows the editor with the settings shared by all users. The method's value is always 0,
// and a name that cannot be opened opens nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "abi/editor_loop.h"
#include "abi/script_object.h"

namespace kavolt::editor {

inline constexpr std::string_view kEditorObjectName = "editor";
inline constexpr std::string_view kOpenMethodName = "OPEN";
inline constexpr std::string_view kSharedModeText = "<shared>";
inline constexpr std::string_view kWorkspaceOptionText = "WORKSPACE";

struct OpenRequest {
  std::string file;
  std::string function;
  std::string option;
};
OpenRequest ParseOpenArguments(std::string_view text);

// A bare name (no folder) is taken in the current folder; the full path, or none when the name
// is empty or already has a folder.
std::optional<std::filesystem::path> ResolveBareName(std::string_view name);

}  // namespace kavolt::editor

// For the core's message loop: a message before it is dispatched (answers 1 when the editor took
// it; it takes none before the debugger's run control exists), and the idle pass (answers 1).
KAVOLT_EXPORT std::int32_t EditorPreTranslateMessage(kavolt::abi::LoopMessage* message);
KAVOLT_EXPORT std::int32_t EditorIdle();

KAVOLT_EXPORT kavolt::abi::Outcome EditorScriptEntry(kavolt::abi::Word context, const char* path,
                                                     const char* text, void* value,
                                                     kavolt::abi::HostCallback callback,
                                                     std::int32_t action);
