#include "platform/link/channel.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

constexpr std::size_t kReadChunk = 65536;
// A partner that takes no bytes for this long is treated as gone.
constexpr timeval kSendTimeout{.tv_sec = 10, .tv_usec = 0};

std::string Cause() { return std::strerror(errno); }

sockaddr_un Address(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof(address.sun_path)) {
    throw LinkError(fmt::format("the socket path {} is too long", text));
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

int NewSocket() {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) throw LinkError("cannot make a socket: " + Cause());
  return descriptor;
}

// The outcome of one connect: a socket, or why there is none.
struct Attempt {
  int descriptor = -1;
  int error = 0;
};

Attempt TryConnect(const std::filesystem::path& path) {
  const sockaddr_un address = Address(path);
  const int descriptor = NewSocket();
  if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    return {.descriptor = descriptor};
  }
  const int error = errno;
  close(descriptor);
  return {.error = error};
}

}  // namespace

bool PeerIsThisUser(int descriptor) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == getuid();
}

pid_t PeerProcess(int descriptor) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return 0;
  return credentials.pid;
}

Channel::Channel(int descriptor) : descriptor_(descriptor) {
  setsockopt(descriptor_, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof(kSendTimeout));
}

Channel::Channel(Channel&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      reader_(std::move(other.reader_)),
      outgoing_(std::move(other.outgoing_)),
      sent_(std::exchange(other.sent_, 0)) {}

Channel& Channel::operator=(Channel&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    reader_ = std::move(other.reader_);
    outgoing_ = std::move(other.outgoing_);
    sent_ = std::exchange(other.sent_, 0);
  }
  return *this;
}

Channel::~Channel() { Close(); }

void Channel::Close() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}

void Channel::Send(const Message& message) {
  const std::vector<std::uint8_t> frame = EncodeFrame(message);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    const ssize_t count = send(descriptor_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw LinkError("the partner does not take the message: " + Cause());
    sent += static_cast<std::size_t>(count);
  }
}

void Channel::Queue(const Message& message) {
  const std::vector<std::uint8_t> frame = EncodeFrame(message);
  // What was written goes once it is half the queue, as the frame reader drops what it gave out.
  if (sent_ > 0 && sent_ >= outgoing_.size() / 2) {
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(sent_));
    sent_ = 0;
  }
  outgoing_.insert(outgoing_.end(), frame.begin(), frame.end());
}

bool Channel::Flush() {
  while (sent_ < outgoing_.size()) {
    const ssize_t count = send(descriptor_, outgoing_.data() + sent_, outgoing_.size() - sent_,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (count <= 0) throw LinkError("the partner does not take the message: " + Cause());
    sent_ += static_cast<std::size_t>(count);
  }
  outgoing_.clear();
  sent_ = 0;
  return true;
}

bool Channel::ReadAvailable(std::size_t most) {
  std::array<std::uint8_t, kReadChunk> chunk;
  // A partner that sends faster than it is served waits in its socket, not in our memory.
  while (reader_.Buffered() < most) {
    const std::size_t wanted = std::min(chunk.size(), most - reader_.Buffered());
    const ssize_t count = recv(descriptor_, chunk.data(), wanted, MSG_DONTWAIT);
    if (count > 0) {
      reader_.Feed(std::span(chunk).first(static_cast<std::size_t>(count)));
      continue;
    }
    if (count == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    return false;
  }
  return true;
}

bool Channel::HasArrived() const {
  pollfd waiting{.fd = descriptor_, .events = POLLIN, .revents = 0};
  return poll(&waiting, 1, 0) > 0;
}

std::optional<Message> Channel::Receive(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto message = reader_.Next()) return message;
    // A timeout of zero still looks once at what has arrived.
    const auto left =
        std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
    pollfd waiting{.fd = descriptor_, .events = POLLIN, .revents = 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) throw LinkError("cannot wait for the partner: " + Cause());
    if (ready <= 0) {
      if (left == 0) return std::nullopt;
      continue;
    }
    if (!ReadAvailable()) {
      if (auto message = reader_.Next()) return message;
      throw LinkError(reader_.InFrame() ? "the partner went away in the middle of a message"
                                        : "the partner has gone");
    }
  }
}

std::optional<Channel> ConnectPath(const std::filesystem::path& path) {
  const Attempt attempt = TryConnect(path);
  if (attempt.descriptor < 0) {
    if (attempt.error == ENOENT || attempt.error == ECONNREFUSED) return std::nullopt;
    throw LinkError(
        fmt::format("cannot connect to {}: {}", path.string(), std::strerror(attempt.error)));
  }
  Channel channel(attempt.descriptor);
  if (!PeerIsThisUser(attempt.descriptor)) {
    throw LinkError(fmt::format("the server at {} runs as another user", path.string()));
  }
  return channel;
}

std::optional<Channel> ConnectService(std::string_view service) {
  return ConnectPath(SocketPath(service));
}

std::optional<Listener> Listener::BindPath(const std::filesystem::path& path) {
  const Attempt probe = TryConnect(path);
  if (probe.descriptor >= 0) {
    close(probe.descriptor);
    return std::nullopt;
  }
  if (probe.error == ECONNREFUSED) unlink(path.c_str());
  const sockaddr_un address = Address(path);
  const int descriptor = NewSocket();
  if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    const int error = errno;
    close(descriptor);
    if (error == EADDRINUSE) return std::nullopt;
    throw LinkError(fmt::format("cannot bind {}: {}", path.string(), std::strerror(error)));
  }
  if (listen(descriptor, SOMAXCONN) != 0) {
    const std::string cause = Cause();
    close(descriptor);
    unlink(path.c_str());
    throw LinkError(fmt::format("cannot listen at {}: {}", path.string(), cause));
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
  return Listener(descriptor, path);
}

std::optional<Listener> Listener::BindService(std::string_view service) {
  return BindPath(SocketPath(service));
}

Listener::Listener(Listener&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

Listener::~Listener() {
  if (descriptor_ < 0) return;
  close(descriptor_);
  unlink(path_.c_str());
}

std::optional<Channel> Listener::Accept() {
  const int descriptor = accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
  outOfDescriptors_ = descriptor < 0 && (errno == EMFILE || errno == ENFILE);
  if (descriptor < 0) return std::nullopt;
  Channel channel(descriptor);
  if (!PeerIsThisUser(descriptor)) return std::nullopt;
  return channel;
}

}  // namespace kavolt::platform::link
