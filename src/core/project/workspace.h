// The code editor's workspace: named folders of source files, kept in a small text file of its
// own, one line for the workspace, each folder and each file:
//
//   kavolt workspace 1
//   folder Sources
//   file /home/me/a.c
//
// A file that does not exist stays listed, and is written back as it was read.
#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "abi/workspace.h"

namespace kavolt::core {

struct WorkspaceElement {
  abi::ElementKind kind = abi::ElementKind::File;
  std::string name;
  std::filesystem::path path;  // files only
  WorkspaceElement* parent = nullptr;
  std::list<WorkspaceElement> children;  // elements keep their address
  bool showPaths = false;                // folders only
};

class Workspace {
 public:
  Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  WorkspaceElement& Root() { return root_; }
  WorkspaceElement& AddFolder(std::string name);
  // Null when the path is empty, already listed, breaks a line, or the element is not a folder.
  WorkspaceElement* AddFile(WorkspaceElement& folder, const std::filesystem::path& path);
  bool Remove(WorkspaceElement& file);
  // Null, and the file unmoved, when it cannot go there or no longer exists.
  WorkspaceElement* Move(WorkspaceElement& file, WorkspaceElement& folder);
  WorkspaceElement* Find(const std::filesystem::path& path);
  abi::WorkspaceFileState StateOf(const std::filesystem::path& path);
  // Whether anything was added, removed or moved since the workspace was read or written.
  bool Modified() const { return modified_; }
  void MarkModified() { modified_ = true; }
  // Empties the workspace but for the named folders; it is then unmodified.
  void Clear(std::span<const std::string_view> folders = {});

  // Throw std::runtime_error with the reason; loading replaces the workspace only on success.
  void Load(const std::filesystem::path& file);
  void Save(const std::filesystem::path& file) const;

  const abi::WorkspaceTable& Table() const { return table_; }

 private:
  bool IsListed(const std::filesystem::path& path);

  WorkspaceElement root_;
  abi::WorkspaceTable table_;
  mutable bool modified_ = false;
};

}  // namespace kavolt::core
