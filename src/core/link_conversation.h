// The application's side of one conversation with another program: what it does with each
// message that a client sends, and what it answers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/link/messages.h"

namespace kavolt::core {

class Core;
class Worksheet;

class LinkConversation {
 public:
  // `service` is the name the client reached the application by.
  LinkConversation(Core& core, std::string service);

  // The messages to send back, in order.
  std::vector<platform::link::Message> Answer(const platform::link::Message& message);

  // True once either end has said goodbye.
  bool Ended() const { return ended_; }
  // True once the client has opened a topic.
  bool Initiated() const { return !topic_.empty(); }
  // True after an execute, a poke or a request: the windows may show other data now.
  bool Changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

 private:
  using Message = platform::link::Message;

  Message OnInitiate(const Message& message);
  Message OnExecute(const Message& message);
  Message OnPoke(const Message& message);
  Message OnRequest(const Message& message);
  void FillWorksheet(std::string_view item, std::span<const std::uint8_t> bytes);
  void AppendTextRow(std::string_view item, std::string_view text);
  std::string RequestedText(std::string_view item);

  Core& core_;
  std::string service_;
  std::string topic_;  // empty until initiated
  bool ended_ = false;
  bool changed_ = false;
};

// The worksheet of that name, made with the columns A to D when there is none.
Worksheet& LinkedWorksheet(Core& core, std::string_view name);

}  // namespace kavolt::core
