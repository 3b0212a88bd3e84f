#include "core/editor/editor_services.h"

#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/library.h"
#include "platform/messages.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

constexpr char kDefaultWorkspaceName[] = "Untitled.kws";
constexpr char kSettings[] = "kavolt.ini";
constexpr std::string_view kWorkspaceSection = "CodeEditor";
constexpr std::string_view kWorkspaceKey = "Workspace";
constexpr char kIncludeFolder[] = "include";
// The folders of a new workspace.
constexpr std::string_view kStartFolders[] = {"Source Files", "Header Files"};
constexpr char kProjectFolder[] = "Projects";
constexpr std::string_view kNoCompiler =
    "Kavolt C is not compiled in this version of Kavolt: it has no compiler.";

constexpr std::string_view kKeywords =
    "auto break case char const continue default do double else enum extern float for goto if "
    "inline int long register restrict return short signed sizeof static struct switch typedef "
    "union unsigned void volatile while _Bool _Complex _Imaginary";

EditorServices& Self(abi::Word self) { return *abi::FromWord<EditorServices*>(self); }

// Runs one of the workspace's file operations; a failure's reason goes to the buffer.
template <class Operation>
std::int32_t Attempt(Operation operation, char* reason) {
  try {
    operation();
    return 1;
  } catch (const std::exception& error) {
    if (reason != nullptr) platform::CopyToTextBuffer(error.what(), reason);
    return 0;
  }
}

std::int32_t NotCompiled(char* out) {
  if (out != nullptr) platform::CopyToTextBuffer(kNoCompiler, out);
  return abi::kNotCompiled;
}

std::int64_t SecondsOf(fs::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

bool IsHiddenName(const fs::path& path) { return path.filename().string().starts_with('.'); }

bool HiddenAsAsked(const fs::path& file, std::int32_t set, std::int32_t clear) {
  if ((set & abi::kAttributeHidden) != 0 && !IsHiddenName(file)) return false;
  return (clear & abi::kAttributeHidden) == 0 || !IsHiddenName(file);
}

abi::EditorServicesTable MakeTable(EditorServices& services) {
  abi::EditorServicesTable table{};
  table.self = abi::ToWord(&services);
  table.workspace = &services.GetWorkspace().Table();
  table.workspaceFile = [](abi::Word self, char* path) {
    if (path != nullptr) platform::CopyToTextBuffer(Self(self).WorkspaceFile().string(), path);
  };
  table.workspaceModified = [](abi::Word self) -> std::int32_t {
    return Self(self).GetWorkspace().Modified() ? 1 : 0;
  };
  table.newWorkspace = [](abi::Word self, const char* file, char* reason) {
    const fs::path path = file != nullptr ? platform::PathFromText(file) : fs::path();
    return Attempt([&] { Self(self).NewWorkspace(path); }, reason);
  };
  table.openWorkspace = [](abi::Word self, const char* file, char* reason) {
    const fs::path path = file != nullptr ? platform::PathFromText(file) : fs::path();
    return Attempt([&] { Self(self).OpenWorkspace(path); }, reason);
  };
  table.saveWorkspace = [](abi::Word self, const char* file, char* reason) {
    const fs::path path =
        file != nullptr ? platform::PathFromText(file) : Self(self).WorkspaceFile();
    return Attempt([&] { Self(self).SaveWorkspace(path); }, reason);
  };
  table.redirectOutput = [](abi::Word self, const abi::OutputTarget* target,
                            abi::OutputTarget* previous) {
    const abi::OutputTarget before =
        Self(self).Exchange(target != nullptr ? *target : abi::OutputTarget{});
    if (previous != nullptr) *previous = before;
  };
  table.keywords = [](abi::Word) { return KavoltCKeywords().data(); };
  table.fileStatus = [](abi::Word, const char* path, abi::FileStatus* status) -> std::int32_t {
    if (path == nullptr) return 0;
    const abi::FileStatus found = StatusOf(platform::PathFromText(path));
    if (status != nullptr) *status = found;
    return found.state;
  };
  table.setAttributes = [](abi::Word, const char* path, std::int32_t set,
                           std::int32_t clear) -> std::int32_t {
    if (path == nullptr) return 0;
    const fs::path file = platform::PathFromText(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return 0;
    // A file is hidden by its name, which this does not change: asking for the other is a failure.
    if (!HiddenAsAsked(file, set, clear)) return 0;
    // Read-only is the one attribute that a file of this system carries.
    constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write;
    if ((set & abi::kAttributeReadOnly) != 0) {
      fs::permissions(file, kWrite, fs::perm_options::remove, error);
    } else if ((clear & abi::kAttributeReadOnly) != 0) {
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, error);
    }
    return error ? 0 : 1;
  };
  table.folder = [](abi::Word self, std::int32_t kind, char* path) -> std::int32_t {
    const fs::path folder = Self(self).Folder(static_cast<abi::CoreFolder>(kind));
    if (folder.empty() || path == nullptr) return 0;
    return platform::CopyToTextBuffer((folder / "").string(), path) ? 1 : 0;
  };
  table.parseSource = [](abi::Word, const char*, char* out) { return NotCompiled(out); };
  table.resolveInclude = [](abi::Word, const char* name, const char* from,
                            char* out) -> std::int32_t {
    if (name == nullptr || out == nullptr) return 0;
    const fs::path source = from != nullptr ? platform::PathFromText(from) : fs::path();
    const fs::path found = ResolveInclude(name, source, platform::DataFolder() / kIncludeFolder);
    return !found.empty() && platform::CopyToTextBuffer(found.string(), out) ? 1 : 0;
  };
  table.compile = [](abi::Word, const char*, char* out) { return NotCompiled(out); };
  return table;
}

}  // namespace

std::string_view KavoltCKeywords() { return kKeywords; }

abi::FileStatus StatusOf(const fs::path& path) {
  abi::FileStatus status;
  std::error_code error;
  const fs::file_status found = fs::status(path, error);
  if (error || !fs::exists(found)) return status;
  const bool regular = fs::is_regular_file(found);
  status.state = static_cast<std::int32_t>(regular                   ? abi::FileState::Regular
                                           : fs::is_directory(found) ? abi::FileState::Folder
                                                                     : abi::FileState::Other);
  constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((found.permissions() & kWrite) == fs::perms::none)
    status.attributes |= abi::kAttributeReadOnly;
  if (IsHiddenName(path)) status.attributes |= abi::kAttributeHidden;
  if (regular) status.size = static_cast<std::int64_t>(fs::file_size(path, error));
  const auto time = fs::last_write_time(path, error);
  if (!error) status.modified = SecondsOf(time);
  return status;
}

fs::path ResolveInclude(std::string_view name, const fs::path& from,
                        const fs::path& includeFolder) {
  name = platform::Trim(name);
  const bool system = name.size() >= 2 && name.front() == '<' && name.back() == '>';
  const bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
  if (system || quoted) name = name.substr(1, name.size() - 2);
  if (name.empty()) return {};
  const fs::path wanted = platform::PathFromText(name);
  std::error_code error;
  if (wanted.is_absolute()) return fs::is_regular_file(wanted, error) ? wanted : fs::path();
  if (!system && !from.empty()) {
    const fs::path beside = from.parent_path() / wanted;
    if (fs::is_regular_file(beside, error)) return beside;
  }
  const fs::path shipped = includeFolder / wanted;
  return fs::is_regular_file(shipped, error) ? shipped : fs::path();
}

EditorServices::EditorServices(fs::path userFolder)
    : userFolder_(std::move(userFolder)), table_(MakeTable(*this)) {
  workspaceFile_ = DefaultWorkspaceFile();
  if (const auto settings = platform::IniFile::Load(userFolder_ / kSettings)) {
    if (const auto last = settings->Value(kWorkspaceSection, kWorkspaceKey))
      workspaceFile_ = platform::PathFromText(*last);
  }
  workspace_.Clear(kStartFolders);
  std::error_code error;
  if (!fs::exists(workspaceFile_, error)) return;
  try {
    workspace_.Load(workspaceFile_);
  } catch (const std::exception& failure) {
    // Said, but on the error output alone: no question may hold up the start.
    std::cerr << failure.what() << "; the editor starts with a new workspace\n";
    workspaceFile_ = DefaultWorkspaceFile();  // the file that failed stays as it is
  }
}

fs::path EditorServices::DefaultWorkspaceFile() const {
  return userFolder_ / kDefaultWorkspaceName;
}

void EditorServices::NewWorkspace(const fs::path& file) {
  const fs::path target = file.empty() ? DefaultWorkspaceFile() : file;
  workspace_.Clear(kStartFolders);
  workspaceFile_ = target;
  Remember(target);
  // Made in its file at once: the file no longer holds an older workspace, and the new one has
  // nothing to save. A file that cannot be written leaves it to be saved, which says why.
  try {
    SaveWorkspace(target);
  } catch (const std::exception&) {
    workspace_.MarkModified();
  }
}

void EditorServices::OpenWorkspace(const fs::path& file) {
  workspace_.Load(file);
  workspaceFile_ = file;
  Remember(file);
}

void EditorServices::SaveWorkspace(const fs::path& file) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  workspace_.Save(file);
  workspaceFile_ = file;
  Remember(file);
}

// The next start reads the same workspace.
void EditorServices::Remember(const fs::path& file) const {
  const auto failure = platform::SaveSetting(userFolder_ / kSettings, kWorkspaceSection,
                                             kWorkspaceKey, file.string());
  if (failure) platform::ShowMessage(*failure);
}

bool EditorServices::Redirect(std::string_view text) const {
  if (output_.sink == nullptr) return false;
  output_.sink(output_.context, std::string(text).c_str());
  return true;
}

abi::OutputTarget EditorServices::Exchange(const abi::OutputTarget& target) {
  return std::exchange(output_, target);
}

fs::path EditorServices::Folder(abi::CoreFolder kind) const {
  switch (kind) {
    case abi::CoreFolder::Program:
      return platform::DataFolder();
    case abi::CoreFolder::Project:
      return userFolder_ / kProjectFolder;
    case abi::CoreFolder::Default:
      return userFolder_;
  }
  return {};
}

}  // namespace kavolt::core
