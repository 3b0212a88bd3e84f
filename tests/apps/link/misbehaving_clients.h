// Clients that misbehave towards the application's server, and what the server's process uses,
// read from /proc.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/link/messages.h"
#include "platform/link/socket_folder.h"

namespace kavolt::test {

namespace link = platform::link;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A raw connection to the application's service; closed with the object.
class RawClient {
 public:
  // How long a client that waits for room in a full queue of connections waits at most.
  static constexpr timeval kWaitForRoom{.tv_sec = 0, .tv_usec = 200'000};

  // Does not wait for a server whose queue of connections is full: then it is not connected.
  RawClient() : RawClient(timeval{}, SOCK_NONBLOCK) {}
  // Waits up to `wait` for room in that queue, as a client that blocks does.
  explicit RawClient(timeval wait, int flags = 0)
      : descriptor_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0)) {
    setsockopt(descriptor_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = link::SocketPath(link::kService).native();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    connected_ =
        connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  ~RawClient() { close(descriptor_); }

  bool Connected() const { return connected_; }
  int Descriptor() const { return descriptor_; }

  // Sends all of `bytes`, waiting while the server is slow; false once the server has let go.
  bool SendAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t count = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (count > 0) {
        bytes = bytes.subspan(static_cast<std::size_t>(count));
        continue;
      }
      if (count < 0 && errno != EAGAIN && errno != EINTR) return false;
      pollfd writable{.fd = descriptor_, .events = POLLOUT, .revents = 0};
      poll(&writable, 1, 100);
    }
    return true;
  }

  bool Initiate(std::string_view topic) {
    return SendAll(
        link::EncodeFrame(link::Initiate(std::string(link::kService), std::string(topic))));
  }

  // True once the server has closed this connection, whatever it had answered before.
  bool Dropped() {
    std::array<std::uint8_t, 4096> bytes;
    for (;;) {
      const ssize_t count = recv(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT);
      if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) return true;
      if (count < 0) return false;
    }
  }

 private:
  int descriptor_;
  bool connected_ = false;
};

// Waits up to `timeout` for `done`; answers whether it came.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Connects up to `count` clients, as many as the server's queue takes while it accepts.
inline std::vector<std::unique_ptr<RawClient>> Connect(int count, std::string_view topic = {}) {
  std::vector<std::unique_ptr<RawClient>> clients;
  auto lastProgress = Clock::now();
  while (static_cast<int>(clients.size()) < count && Clock::now() - lastProgress < 1s) {
    auto client = std::make_unique<RawClient>();
    if (!client->Connected()) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    if (!topic.empty()) client->Initiate(topic);
    clients.push_back(std::move(client));
    lastProgress = Clock::now();
  }
  return clients;
}

inline int OpenDescriptors(pid_t pid) {
  std::error_code error;
  const std::filesystem::directory_iterator entries("/proc/" + std::to_string(pid) + "/fd", error);
  return error ? 0
               : static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

// User and system time that the process has used so far.
inline double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the parenthesised name: state is field 3, utime 14 and stime 15.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The share of a core that the process used over about `window`.
inline double ShareOfACore(pid_t pid, std::chrono::milliseconds window) {
  const double before = CpuSeconds(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(window);
  return (CpuSeconds(pid) - before) / std::chrono::duration<double>(Clock::now() - start).count();
}

// Many requests in one piece, each with a long item, since an answer carries its item back.
inline std::vector<std::uint8_t> ManyRequests(int count) {
  std::vector<std::uint8_t> requests;
  for (int i = 0; i < count; ++i) {
    const auto frame = link::EncodeFrame(link::Request(std::string(60, ' ') + std::to_string(i)));
    requests.insert(requests.end(), frame.begin(), frame.end());
  }
  return requests;
}

}  // namespace kavolt::test
