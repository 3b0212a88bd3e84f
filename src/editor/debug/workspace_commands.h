// What the workspace tree does with its elements, apart from the tree that shows them: which
// elements are folders and files, what a command does to an element that leaves it to the tree,
// what opening a file that is missing comes to, and where a dragged file may go.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "editor/commands.h"
#include "platform/forms/menu.h"

namespace kavolt::editor {

inline constexpr int kWorkspaceFolderKind = 1;
inline constexpr int kWorkspaceFileKind = 2;  // the kind whose menu every file shares

bool IsWorkspaceFile(int kind);

// What the tree does itself when the element leaves a command to it.
enum class DefaultAction { None, AddFiles, Remove, ShowPaths, Open };
DefaultAction DefaultActionOf(int command, int kind, bool hasChildren);

// A file that is missing is made empty on request, unless it is compiled code, which only
// building its source makes.
enum class MissingFile { Open, NotBuilt, AskToCreate };
MissingFile WhenOpening(const std::filesystem::path& file, bool exists);

// A file may go to any folder but its own.
bool IsDropTarget(int targetKind, bool ownFolder);

// The context menu of an element of that kind: every file shares one, and folders have theirs.
platform::forms::Menu WorkspaceMenu(int kind);

}  // namespace kavolt::editor
