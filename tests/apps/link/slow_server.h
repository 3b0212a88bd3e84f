// A stand-in for the application that is slow to answer, for the client programs that serve their
// windows while they wait.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/link/channel.h"
#include "platform/link/socket_folder.h"

namespace kavolt::test {

namespace link = platform::link;
using namespace std::chrono_literals;

// A stand-in for the application that takes its time over every script line, answering each
// conversation on a thread of its own, and notes the lines in the order it was sent them.
class SlowServer {
 public:
  static constexpr auto kLineTakes = 100ms;

  SlowServer() : listener_(link::Listener::BindService(link::kService)) {
    listening_ = std::thread([this] { Listen(); });
  }
  ~SlowServer() {
    stop_ = true;
    listening_.join();
    for (std::thread& conversation : conversations_) conversation.join();
  }

  std::vector<std::string> Lines() {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  void Listen() {
    while (!stop_) {
      if (auto channel = listener_->Accept()) {
        conversations_.emplace_back([this, c = std::move(*channel)]() mutable { Serve(c); });
      }
      std::this_thread::sleep_for(5ms);
    }
  }

  void Serve(link::Channel& channel) {
    while (!stop_) {
      std::optional<link::Message> message;
      try {
        message = channel.Receive(20ms);
      } catch (const link::LinkError&) {
        return;
      }
      if (!message) continue;
      if (message->kind == link::Kind::Terminate) return channel.Send(link::Terminate());
      if (message->kind == link::Kind::Execute) {
        std::this_thread::sleep_for(kLineTakes);
        const std::lock_guard lock(mutex_);
        lines_.push_back(message->text);
      }
      channel.Send(link::Acknowledge(link::Answer::Yes));
    }
  }

  std::optional<link::Listener> listener_;
  std::atomic<bool> stop_ = false;
  std::thread listening_;
  std::vector<std::thread> conversations_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace kavolt::test
