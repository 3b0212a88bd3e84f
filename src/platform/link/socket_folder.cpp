#include "platform/link/socket_folder.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kavolt::platform::link {
namespace {

constexpr mode_t kPrivateFolder = S_IRWXU;
constexpr std::string_view kFolderName = "kavolt";

// Without a runtime folder, the folder lies in the user's home, where no other user can make it
// first, as anyone could in /tmp.
constexpr std::string_view kHomeFolder = ".cache/kavolt/link";

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return home;
  const passwd* user = getpwuid(getuid());
  if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir != '/') {
    throw LinkError(
        "without XDG_RUNTIME_DIR, the socket folder lies in the home folder, and "
        "this user has none");
  }
  return user->pw_dir;
}

// Whether the folder is the runtime one, which exists already, or one in the home, whose parents
// are made too.
struct Base {
  std::filesystem::path folder;
  bool inHome = false;
};

Base BaseFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') {
    return {std::filesystem::path(runtime) / kFolderName, false};
  }
  return {HomeFolder() / kHomeFolder, true};
}

void MakeFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
    throw LinkError(
        fmt::format("cannot make the socket folder {}: {}", folder.string(), std::strerror(errno)));
  }
}

// The folders on the way in the home, with the usual permissions of a new folder there.
void MakeParents(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) {
    throw LinkError(
        fmt::format("cannot make the socket folder {}: {}", folder.string(), error.message()));
  }
}

}  // namespace

void CheckSocketFolder(const std::filesystem::path& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) {
    throw LinkError(
        fmt::format("cannot read the socket folder {}: {}", folder.string(), std::strerror(errno)));
  }
  if (!S_ISDIR(status.st_mode)) {
    throw LinkError(fmt::format("the socket folder {} is not a folder", folder.string()));
  }
  if (status.st_uid != getuid()) {
    throw LinkError(fmt::format("the socket folder {} belongs to another user", folder.string()));
  }
  if ((status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != kPrivateFolder) {
    throw LinkError(fmt::format("the socket folder {} has mode {:o}, not 700", folder.string(),
                                status.st_mode & 0777));
  }
}

std::filesystem::path SocketFolder() {
  const Base base = BaseFolder();
  if (base.inHome) MakeParents(base.folder);
  MakeFolder(base.folder);
  CheckSocketFolder(base.folder);
  return base.folder;
}

std::filesystem::path SocketPath(std::string_view service) {
  if (service.empty() || service.size() > 64 || service.find('/') != std::string_view::npos ||
      service.starts_with('.')) {
    throw LinkError(fmt::format("\"{}\" is no service name", service));
  }
  return SocketFolder() / service;
}

}  // namespace kavolt::platform::link
