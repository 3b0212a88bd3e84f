// The core's services for the code editor beyond its host link: the workspace and its file, the
// redirection of what the core prints, the Kavolt C keywords, file states, folders, and the
// answers of the Kavolt C tools, which this core does not have.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "abi/editor_services.h"
#include "core/project/workspace.h"

namespace kavolt::core {

class EditorServices {
 public:
  // The user's folder holds the default workspace and remembers the one last used, which is read
  // at once; one that cannot be read leaves the workspace empty and its file untouched.
  explicit EditorServices(std::filesystem::path userFolder);
  EditorServices(const EditorServices&) = delete;
  EditorServices& operator=(const EditorServices&) = delete;

  const abi::EditorServicesTable& Table() const { return table_; }
  Workspace& GetWorkspace() { return workspace_; }
  const std::filesystem::path& WorkspaceFile() const { return workspaceFile_; }
  std::filesystem::path DefaultWorkspaceFile() const;

  // Throw std::runtime_error with the reason; on failure nothing changes.
  void NewWorkspace(const std::filesystem::path& file);
  void OpenWorkspace(const std::filesystem::path& file);
  void SaveWorkspace(const std::filesystem::path& file);

  // False when printing is not redirected; else the target has the text.
  bool Redirect(std::string_view text) const;
  abi::OutputTarget Exchange(const abi::OutputTarget& target);

  std::filesystem::path Folder(abi::CoreFolder kind) const;

 private:
  void Remember(const std::filesystem::path& file) const;

  std::filesystem::path userFolder_;
  Workspace workspace_;
  std::filesystem::path workspaceFile_;
  abi::OutputTarget output_;
  abi::EditorServicesTable table_;
};

// The reserved words of Kavolt C, separated by blanks.
std::string_view KavoltCKeywords();
abi::FileStatus StatusOf(const std::filesystem::path& path);
// Where an #include of `name` seen from the source `from` leads: beside the source for a name in
// quotes, then in the shipped include folder; empty when neither has it.
std::filesystem::path ResolveInclude(std::string_view name, const std::filesystem::path& from,
                                     const std::filesystem::path& includeFolder);

}  // namespace kavolt::core
