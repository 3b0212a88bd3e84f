#include "fit/engine/library/library_folders.h"

#include "fit/engine/library/definition_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsName = "zave.ini";

fs::path ProgramFolder(const HostLink& host) {
  return host.AskText(abi::Request::GetProgramFolder).value_or("");
}

bool HasDefinitionExtension(const fs::path& path) {
  return platform::EqualsNoCase(path.extension().native(), kDefinitionExtension);
}

// The rest of the path below the folder; none if it lies elsewhere.
std::optional<fs::path> PathBelow(const fs::path& folder, const fs::path& path) {
  const fs::path rest = path.lexically_normal().lexically_relative(folder);
  if (folder.empty() || rest.empty() || *rest.begin() == "..") return std::nullopt;
  return rest;
}

}  // namespace

fs::path UserFolder(const HostLink& host) {
  return fs::path(host.AskText(abi::Request::GetUserFolder).value_or("")).lexically_normal();
}

bool IsShipped(const HostLink& host, const fs::path& path) {
  return PathBelow(ProgramFolder(host), path).has_value();
}

fs::path GetZaveIniPath(const HostLink& host) {
  const fs::path own = UserZaveIniPath(host);
  return FileExists(own) ? own : ProgramFolder(host) / kSettingsName;
}

bool IsInUserFunctionFolder(const HostLink& host, const fs::path& path) {
  std::error_code ignored;
  const fs::path folder = fs::absolute(UserFolder(host) / kFunctionFolderName, ignored);
  return PathBelow(folder.lexically_normal(), fs::absolute(path, ignored)).has_value();
}

fs::path UserZaveIniPath(const HostLink& host) { return UserFolder(host) / kSettingsName; }

std::optional<fs::path> GetFunctionFolder(const HostLink& host, const fs::path& folder) {
  if (folder.is_absolute()) return folder;
  for (const fs::path& base : {UserFolder(host), ProgramFolder(host)}) {
    if (FileExists(base / folder)) return base / folder;
  }
  return std::nullopt;
}

std::optional<fs::path> LocateInOwnFolders(const HostLink& host, const fs::path& relative) {
  std::error_code ignored;
  for (const fs::path& base : {UserFolder(host), ProgramFolder(host)}) {
    const fs::path path = base / relative;
    if (!base.empty() && fs::is_regular_file(path, ignored)) {
      return fs::absolute(path, ignored).lexically_normal();
    }
  }
  return std::nullopt;
}

fs::path DefaultFunctionFilePath(const HostLink& host, std::string_view name) {
  return UserFolder(host) / kFunctionFolderName /
         (platform::PathFromText(name).filename() += kDefinitionExtension);
}

fs::path ResolvePreviewPath(const HostLink& host, const fs::path& name,
                            std::string_view extension) {
  fs::path relative = name;
  if (name.is_absolute()) {
    const auto rest = PathBelow(UserFolder(host) / kFunctionFolderName, name);
    if (!rest) return name;
    relative = kFunctionFolderName / *rest;
  }
  auto located = LocateInOwnFolders(host, relative += extension);
  return located ? located->replace_extension() : name;
}

fs::path WithDefinitionExtension(fs::path path) {
  return HasDefinitionExtension(path) ? path : path += kDefinitionExtension;
}

fs::path WithoutDefinitionExtension(fs::path path) {
  return HasDefinitionExtension(path) ? path.replace_extension() : path;
}

bool FileExists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

}  // namespace kavolt::fit
