// A client's conversation with one topic of a running application.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/channel.h"

namespace kavolt::platform::link {

inline constexpr std::chrono::milliseconds kAnswerTimeout{30000};

// What the server said to a transaction.
struct Reply {
  Answer answer = Answer::Yes;
  std::string words;  // the server's reason when it did not do it; a request's value when it did

  bool Done() const { return answer == Answer::Yes; }
};

class Conversation {
 public:
  // Runs while a wait goes on, so that a program with windows keeps serving them.
  using Pump = std::function<void()>;

  // Connects and initiates; nothing when no application serves the service. Throws LinkError
  // when the server refuses the topic, does not answer in time or is not this user.
  static std::optional<Conversation> Open(std::string_view service, std::string_view topic,
                                          Pump pump = {});

  Reply Execute(std::string text);
  Reply Poke(std::string item, std::string_view format, std::span<const std::uint8_t> bytes);
  Reply PokeBlock(std::string item, const WorksheetBlock& block);
  Reply PokeText(std::string item, std::string text);
  // The value's text, or the server's reason.
  Reply Request(std::string item);

  // Says goodbye and waits up to `timeout` for the server's. False when it did not come.
  bool Terminate(std::chrono::milliseconds timeout = kAnswerTimeout);

  // A message that came unasked, if one has; does not wait.
  std::optional<Message> Poll() { return channel_.Receive(std::chrono::milliseconds(0)); }

  int Descriptor() const { return channel_.Descriptor(); }

 private:
  Conversation(Channel channel, Pump pump) : channel_(std::move(channel)), pump_(std::move(pump)) {}

  Message Await(std::chrono::milliseconds timeout);
  Reply Transact(const Message& message);

  Channel channel_;
  Pump pump_;
};

}  // namespace kavolt::platform::link
