#include "editor/debug/workspace_commands.h"

#include <algorithm>

#include "editor/doc/doc_kinds.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

constexpr int kFileKinds[] = {kWorkspaceFileKind, 7, 12, 13, 14};

constexpr platform::forms::MenuItem kFolderMenu[] = {
    {"&Add Files to Folder...", kAddFilesCommand},
    {"Show &Paths", kPathDisplayCommand},
};

constexpr platform::forms::MenuItem kFileMenu[] = {
    {"&Open", kOpenFileCommand},
    {"&Remove from Workspace", kRemoveFileCommand},
};

}  // namespace

bool IsWorkspaceFile(int kind) {
  return std::ranges::find(kFileKinds, kind) != std::end(kFileKinds);
}

DefaultAction DefaultActionOf(int command, int kind, bool hasChildren) {
  const bool file = IsWorkspaceFile(kind);
  if (command == kAddFilesCommand && kind == kWorkspaceFolderKind) return DefaultAction::AddFiles;
  if (command == kRemoveFileCommand && file) return DefaultAction::Remove;
  if (command == kPathDisplayCommand && hasChildren) return DefaultAction::ShowPaths;
  if (command == kOpenFileCommand && file) return DefaultAction::Open;
  return DefaultAction::None;
}

MissingFile WhenOpening(const std::filesystem::path& file, bool exists) {
  if (exists) return MissingFile::Open;
  if (platform::EqualsNoCase(file.extension().string(), kDerivedExtension))
    return MissingFile::NotBuilt;
  return MissingFile::AskToCreate;
}

bool IsDropTarget(int targetKind, bool ownFolder) {
  return targetKind == kWorkspaceFolderKind && !ownFolder;
}

platform::forms::Menu WorkspaceMenu(int kind) {
  if (IsWorkspaceFile(kind)) return kFileMenu;
  if (kind == kWorkspaceFolderKind) return kFolderMenu;
  return {};
}

}  // namespace kavolt::editor
