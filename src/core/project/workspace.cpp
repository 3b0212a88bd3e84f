#include "core/project/workspace.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;
using abi::ElementHandle;
using abi::ElementKind;

constexpr std::string_view kHeader = "kavolt workspace 1";
constexpr std::string_view kFolderWord = "folder ";
constexpr std::string_view kFileWord = "file ";
constexpr std::string_view kRootName = "Workspace";

// The commands that the editor's tree carries out for the elements.
constexpr std::int32_t kAddFiles = 41728;
constexpr std::int32_t kRemove = 41729;
constexpr std::int32_t kPathDisplay = 41732;
constexpr std::int32_t kOpen = 41739;

Workspace& Self(abi::Word self) { return *abi::FromWord<Workspace*>(self); }
WorkspaceElement* Element(ElementHandle handle) { return abi::FromWord<WorkspaceElement*>(handle); }
ElementHandle Handle(WorkspaceElement* element) { return abi::ToWord(element); }

void CopyText(std::string_view text, char* buffer) {
  if (buffer == nullptr) return;
  const std::size_t count = std::min(text.size(), abi::kTextCapacity - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
}

bool Handles(const WorkspaceElement& element, std::int32_t command) {
  if (element.kind == ElementKind::Folder) return command == kAddFiles || command == kPathDisplay;
  if (element.kind == ElementKind::File) return command == kRemove || command == kOpen;
  return false;
}

std::int32_t HandleCommand(const WorkspaceElement& element, std::int32_t command,
                           abi::CommandMode mode, std::int32_t argument) {
  if (!Handles(element, command)) return abi::kCommandNotHandled;
  switch (mode) {
    case abi::CommandMode::Submenu:
      return static_cast<std::int32_t>(element.kind);
    case abi::CommandMode::Handles:
      return abi::kCommandHandled;
    case abi::CommandMode::Checked:
    case abi::CommandMode::Toggle:
      if (command != kPathDisplay) return abi::kCommandNotHandled;
      return element.showPaths ? abi::kCommandHandled : 0;
    case abi::CommandMode::Execute:
      if (command == kPathDisplay) const_cast<WorkspaceElement&>(element).showPaths = argument == 1;
      return abi::kCommandNotHandled;  // the tree does the rest
    default:
      return abi::kCommandNotHandled;
  }
}

abi::WorkspaceTable MakeTable(Workspace& workspace) {
  abi::WorkspaceTable table{};
  table.self = abi::ToWord(&workspace);
  table.root = [](abi::Word self) { return Handle(&Self(self).Root()); };
  table.nameAndKind = [](abi::Word, ElementHandle element, char* name) -> std::int32_t {
    if (Element(element) == nullptr) return -1;
    CopyText(Element(element)->name, name);
    return static_cast<std::int32_t>(Element(element)->kind);
  };
  table.children = [](abi::Word, ElementHandle element, ElementHandle* children,
                      std::int32_t capacity) -> std::int32_t {
    if (Element(element) == nullptr) return 0;
    std::int32_t count = 0;
    for (WorkspaceElement& child : Element(element)->children) {
      if (children != nullptr && count < capacity) children[count] = Handle(&child);
      ++count;
    }
    return count;
  };
  table.path = [](abi::Word, ElementHandle element, char* path) -> std::int32_t {
    if (Element(element) == nullptr || Element(element)->kind != ElementKind::File) return 0;
    CopyText(Element(element)->path.string(), path);
    return 1;
  };
  table.hidden = [](abi::Word, ElementHandle element) -> std::int32_t {
    return Element(element) == nullptr ? 1 : 0;
  };
  table.showPaths = [](abi::Word, ElementHandle folder) -> std::int32_t {
    return Element(folder) != nullptr && Element(folder)->showPaths ? 1 : 0;
  };
  table.handleCommand = [](abi::Word, ElementHandle element, std::int32_t command,
                           std::int32_t mode, std::int32_t argument) -> std::int32_t {
    if (Element(element) == nullptr) return abi::kCommandNotHandled;
    return HandleCommand(*Element(element), command, static_cast<abi::CommandMode>(mode), argument);
  };
  table.addFile = [](abi::Word self, ElementHandle folder, const char* path) {
    if (Element(folder) == nullptr || path == nullptr) return ElementHandle{0};
    return Handle(Self(self).AddFile(*Element(folder), platform::PathFromText(path)));
  };
  table.removeFile = [](abi::Word self, ElementHandle file) -> std::int32_t {
    return Element(file) != nullptr && Self(self).Remove(*Element(file)) ? 1 : 0;
  };
  table.moveFile = [](abi::Word self, ElementHandle file, ElementHandle folder) {
    if (Element(file) == nullptr || Element(folder) == nullptr) return ElementHandle{0};
    return Handle(Self(self).Move(*Element(file), *Element(folder)));
  };
  table.findFile = [](abi::Word self, const char* path) {
    if (path == nullptr) return ElementHandle{0};
    return Handle(Self(self).Find(platform::PathFromText(path)));
  };
  table.fileState = [](abi::Word self, const char* path) {
    if (path == nullptr) return static_cast<std::int32_t>(abi::WorkspaceFileState::NotListed);
    return static_cast<std::int32_t>(Self(self).StateOf(platform::PathFromText(path)));
  };
  return table;
}

}  // namespace

Workspace::Workspace() : table_(MakeTable(*this)) {
  root_.kind = ElementKind::Workspace;
  root_.name = kRootName;
}

WorkspaceElement& Workspace::AddFolder(std::string name) {
  WorkspaceElement& folder = root_.children.emplace_back();
  folder.kind = ElementKind::Folder;
  folder.name = std::move(name);
  folder.parent = &root_;
  modified_ = true;
  return folder;
}

WorkspaceElement* Workspace::AddFile(WorkspaceElement& folder, const fs::path& path) {
  if (folder.kind != ElementKind::Folder || path.empty() || IsListed(path)) return nullptr;
  if (path.string().find_first_of("\r\n") != std::string::npos) return nullptr;
  WorkspaceElement& file = folder.children.emplace_back();
  file.name = path.filename().string();
  file.path = path;
  file.parent = &folder;
  modified_ = true;
  return &file;
}

bool Workspace::Remove(WorkspaceElement& file) {
  if (file.kind != ElementKind::File || file.parent == nullptr) return false;
  auto& siblings = file.parent->children;
  const auto found =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& e) { return &e == &file; });
  if (found == siblings.end()) return false;
  siblings.erase(found);
  modified_ = true;
  return true;
}

WorkspaceElement* Workspace::Move(WorkspaceElement& file, WorkspaceElement& folder) {
  if (file.kind != ElementKind::File || folder.kind != ElementKind::Folder) return nullptr;
  if (file.parent == &folder || file.parent == nullptr) return nullptr;
  std::error_code error;
  if (!fs::is_regular_file(file.path, error)) return nullptr;  // only a file that is there
  auto& from = file.parent->children;
  const auto found = std::find_if(from.begin(), from.end(), [&](auto& e) { return &e == &file; });
  if (found == from.end()) return nullptr;
  // Splicing keeps the element's address and cannot fail once the ends are checked.
  folder.children.splice(folder.children.end(), from, found);
  file.parent = &folder;
  modified_ = true;
  return &file;
}

void Workspace::Clear(std::span<const std::string_view> folders) {
  root_.children.clear();
  for (const std::string_view name : folders) AddFolder(std::string(name));
  modified_ = false;
}

WorkspaceElement* Workspace::Find(const fs::path& path) {
  for (WorkspaceElement& folder : root_.children) {
    for (WorkspaceElement& file : folder.children) {
      if (file.path == path) return &file;
    }
  }
  return nullptr;
}

bool Workspace::IsListed(const fs::path& path) { return Find(path) != nullptr; }

abi::WorkspaceFileState Workspace::StateOf(const fs::path& path) {
  const WorkspaceElement* file = Find(path);
  if (file == nullptr) return abi::WorkspaceFileState::NotListed;
  std::error_code error;
  const fs::path compiled = fs::path(file->path).replace_extension(abi::kCompiledExtension);
  return fs::is_regular_file(compiled, error) ? abi::WorkspaceFileState::Built
                                              : abi::WorkspaceFileState::Listed;
}

void Workspace::Load(const fs::path& file) {
  // The file is named by stored settings, so it may be anything: a pipe, a device or a file far
  // larger than a workspace is refused.
  const auto text = platform::ReadSettingsFile(file);
  if (!text)
    throw std::runtime_error("cannot read " + file.string() + ": " + platform::ReadFailure(file));
  std::istringstream lines(*text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader)
    throw std::runtime_error(file.string() + " is not a workspace");
  Workspace loaded;
  WorkspaceElement* folder = nullptr;
  for (int number = 2; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A name that holds a line end could not be written back as it was read.
    if (line.starts_with(kFolderWord) && line.find('\r') == std::string::npos) {
      folder = &loaded.AddFolder(line.substr(kFolderWord.size()));
    } else if (line.starts_with(kFileWord) && folder != nullptr) {
      // A file listed twice is kept once.
      loaded.AddFile(*folder, platform::PathFromText(line.substr(kFileWord.size())));
    } else {
      throw std::runtime_error(file.string() + " line " + std::to_string(number) +
                               ": not a folder or file");
    }
  }
  for (WorkspaceElement& moved : loaded.root_.children) moved.parent = &root_;
  root_.children = std::move(loaded.root_.children);
  modified_ = false;
}

void Workspace::Save(const fs::path& file) const {
  std::string text(kHeader);
  text += '\n';
  for (const WorkspaceElement& folder : root_.children) {
    text += std::string(kFolderWord) + folder.name + '\n';
    for (const WorkspaceElement& entry : folder.children)
      text += std::string(kFileWord) + entry.path.string() + '\n';
  }
  if (!platform::ReplaceFile(file, text))
    throw std::runtime_error("cannot write " + file.string() + ": " + platform::LastSystemError());
  modified_ = false;
}

}  // namespace kavolt::core
