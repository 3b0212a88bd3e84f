// The two ends of a conversation over a Unix socket of this user's socket folder.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/link/messages.h"

namespace kavolt::platform::link {

// True when the process at the other end of the connected socket runs as this user.
bool PeerIsThisUser(int descriptor);

// The process at the other end of the connected socket, or 0 when the system does not tell.
pid_t PeerProcess(int descriptor);

// One connected end. It owns its socket.
class Channel {
 public:
  explicit Channel(int descriptor);
  Channel(Channel&& other) noexcept;
  Channel& operator=(Channel&& other) noexcept;
  ~Channel();

  int Descriptor() const { return descriptor_; }

  // Writes the whole frame. Throws LinkError when the peer has gone or does not take it in time.
  void Send(const Message& message);

  // A server answers without waiting on one partner: answers are queued, and Flush writes what
  // the partner takes now. Queue throws LinkError for a message over the cap; Flush answers true
  // once nothing is left, and throws LinkError when the partner has gone.
  void Queue(const Message& message);
  bool Flush();
  std::size_t Queued() const { return outgoing_.size() - sent_; }

  // Waits up to `timeout` for a whole message; nothing when none came. Throws LinkError when the
  // peer has gone, mid-frame or not, or sent what is not a message.
  std::optional<Message> Receive(std::chrono::milliseconds timeout);

  // Takes in what has arrived, without waiting, until `most` bytes are held. False when the peer
  // has closed its end.
  bool ReadAvailable(std::size_t most = kFrameHeaderSize + kMaxFrame);
  // The next message that ReadAvailable has taken in, if a whole one has come.
  std::optional<Message> Next() { return reader_.Next(); }
  bool HasMessage() const { return reader_.HasMessage(); }
  // Whether bytes, or the partner's end, wait to be read; does not wait.
  bool HasArrived() const;
  // The bytes taken in and not yet given out as messages.
  std::size_t Buffered() const { return reader_.Buffered(); }

 private:
  void Close();

  int descriptor_;
  FrameReader reader_;
  std::vector<std::uint8_t> outgoing_;
  std::size_t sent_ = 0;  // the bytes of outgoing_ already written
};

// Connects to a service; nothing when no application serves it. Throws LinkError when the
// socket folder is unsafe or the server is another user.
std::optional<Channel> ConnectService(std::string_view service);
std::optional<Channel> ConnectPath(const std::filesystem::path& path);

// The server's end: a bound, listening socket, removed when it ends.
class Listener {
 public:
  // Nothing when a running server already has the service; a socket that refuses connections is
  // stale and is removed first. Throws LinkError when the folder is unsafe or binding fails.
  static std::optional<Listener> BindService(std::string_view service);
  static std::optional<Listener> BindPath(const std::filesystem::path& path);

  Listener(Listener&& other) noexcept;
  Listener& operator=(Listener&&) = delete;
  ~Listener();

  int Descriptor() const { return descriptor_; }
  const std::filesystem::path& Path() const { return path_; }

  // The next waiting client, if it runs as this user; another user's connection is closed at once.
  // Nothing when none waits or it was refused.
  std::optional<Channel> Accept();
  // True when the last Accept left a client waiting because this process or the system had no
  // descriptor for it; the listener stays readable until one frees.
  bool OutOfDescriptors() const { return outOfDescriptors_; }

 private:
  Listener(int descriptor, std::filesystem::path path)
      : descriptor_(descriptor), path_(std::move(path)) {}

  int descriptor_;
  std::filesystem::path path_;
  bool outOfDescriptors_ = false;
};

}  // namespace kavolt::platform::link
