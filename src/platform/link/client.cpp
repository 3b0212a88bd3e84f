#include "platform/link/client.h"

#include "platform/byte_reader.h"
#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

// How long one look at the socket lasts while the program's own events wait.
constexpr std::chrono::milliseconds kPumpSlice{20};

}  // namespace

std::optional<Conversation> Conversation::Open(std::string_view service, std::string_view topic,
                                               Pump pump) {
  auto channel = ConnectService(service);
  if (!channel) return std::nullopt;
  Conversation conversation(std::move(*channel), std::move(pump));
  conversation.channel_.Send(Initiate(std::string(service), std::string(topic)));
  const Message answer = conversation.Await(kAnswerTimeout);
  if (answer.kind != Kind::Acknowledge || answer.answer != Answer::Yes) {
    throw LinkError(answer.text.empty() ? "the application refused the conversation" : answer.text);
  }
  return conversation;
}

Message Conversation::Await(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) throw LinkError("the application does not answer");
    const auto slice =
        pump_ ? kPumpSlice : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (auto message = channel_.Receive(slice)) return *message;
    if (pump_) pump_();
  }
}

Reply Conversation::Transact(const Message& message) {
  channel_.Send(message);
  const Message answer = Await(kAnswerTimeout);
  if (answer.kind == Kind::Data) return {.answer = Answer::Yes, .words = answer.text};
  if (answer.kind == Kind::Terminate) throw LinkError("the application ended the conversation");
  if (answer.kind != Kind::Acknowledge) throw LinkError("the application answered out of turn");
  return {.answer = answer.answer, .words = answer.text};
}

Reply Conversation::Execute(std::string text) { return Transact(link::Execute(std::move(text))); }

Reply Conversation::Poke(std::string item, std::string_view format,
                         std::span<const std::uint8_t> bytes) {
  return Transact(link::Poke(std::move(item), std::string(format), bytes));
}

Reply Conversation::PokeBlock(std::string item, const WorksheetBlock& block) {
  return Poke(std::move(item), kWorksheetFormat, EncodeBlock(block));
}

Reply Conversation::PokeText(std::string item, std::string text) {
  return Poke(std::move(item), kTextFormat, AsBytes(text));
}

Reply Conversation::Request(std::string item) { return Transact(link::Request(std::move(item))); }

bool Conversation::Terminate(std::chrono::milliseconds timeout) {
  try {
    channel_.Send(link::Terminate());
    for (;;) {
      if (Await(timeout).kind == Kind::Terminate) return true;
    }
  } catch (const LinkError&) {
    return false;
  }
}

}  // namespace kavolt::platform::link
