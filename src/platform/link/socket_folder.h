// Where the services of this user's running applications listen.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kavolt::platform::link {

// A conversation that cannot be had: a folder or socket that is not safe to use, a peer that is
// not this user, a frame that breaks the format, a partner that vanished or never answered.
class LinkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// $XDG_RUNTIME_DIR/kavolt, else ~/.cache/kavolt/link. Made with mode 0700 when it is missing;
// throws LinkError unless it is a real folder of this user that nobody else may enter.
std::filesystem::path SocketFolder();

// Throws LinkError unless `folder` is a directory (not a link) owned by this user, mode 0700.
void CheckSocketFolder(const std::filesystem::path& folder);

// The socket of one service. Throws LinkError for a name that is not a plain file name.
std::filesystem::path SocketPath(std::string_view service);

}  // namespace kavolt::platform::link
