#include "platform/link/socket_folder.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kavolt::platform::link {
namespace {

constexpr mode_t kPrivateFolder = S_IRWXU;
constexpr std::string_view kFolderName = "kavolt";

std::filesystem::path BaseFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') return std::filesystem::path(runtime) / kFolderName;
  return fmt::format("/tmp/{}-{}", kFolderName, getuid());
}

void MakeFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), kPrivateFolder) != 0 && errno != EEXIST) {
    throw LinkError(
        fmt::format("cannot make the socket folder {}: {}", folder.string(), std::strerror(errno)));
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
  const std::filesystem::path folder = BaseFolder();
  MakeFolder(folder);
  CheckSocketFolder(folder);
  return folder;
}

std::filesystem::path SocketPath(std::string_view service) {
  if (service.empty() || service.size() > 64 || service.find('/') != std::string_view::npos ||
      service.starts_with('.')) {
    throw LinkError(fmt::format("\"{}\" is no service name", service));
  }
  return SocketFolder() / service;
}

}  // namespace kavolt::platform::link
