#include "platform/link/shared_names.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

// A name no service can have, as service names never begin with a dot.
constexpr std::string_view kLockName = ".shared-names.lock";
constexpr mode_t kOwnerOnly = 0600;

}  // namespace

std::optional<SharedNamesLock> SharedNamesLock::TryTake() {
  const std::filesystem::path path = SocketFolder() / kLockName;
  const int descriptor =
      open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, kOwnerOnly);
  if (descriptor < 0) {
    throw LinkError(fmt::format("cannot open {}: {}", path.string(), std::strerror(errno)));
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    close(descriptor);
    return std::nullopt;
  }
  return SharedNamesLock(descriptor);
}

SharedNamesLock::SharedNamesLock(SharedNamesLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SharedNamesLock::~SharedNamesLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace kavolt::platform::link
