#include "apps/ddeclient/conversation.h"

#include <iostream>
#include <thread>
#include <utility>

#include "platform/link/process.h"
#include "platform/link/socket_folder.h"
#include "platform/messages.h"
#include "platform/scoped_value.h"

namespace kavolt::ddeclient {
namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

void Say(std::string_view text, std::string_view caption = {}) {
  platform::AskUser(caption, text, {});
}

}  // namespace

bool CDdeConversation::TryOpen() {
  try {
    conversation_ = link::Conversation::Open(service_, link::kTopicScript, pump_);
  } catch (const link::LinkError& error) {
    std::cerr << "ddeclient: " << error.what() << '\n';
    conversation_.reset();
  }
  return IsConnected();
}

bool CDdeConversation::Connect(std::string_view commandLine) {
  if (IsConnected()) return true;
  if (attempted_) return false;
  attempted_ = true;
  if (TryOpen()) return true;

  // The wait is for the instance started here, which another running one cannot stand in for.
  const link::StartedProgram started =
      link::StartServingProgram(link::SplitCommandLine(commandLine));
  if (started.pid <= 0) {
    Say(kNoConnectionText);
    return false;
  }
  started_ = started.pid;
  service_ = started.service;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!closed_ && !TryOpen() && std::chrono::steady_clock::now() < deadline) {
    if (pump_) pump_();
    std::this_thread::sleep_for(kRetryPause);
  }
  return IsConnected();
}

void CDdeConversation::Lost(const link::LinkError& error) {
  std::cerr << "ddeclient: " << error.what() << '\n';
  Ended();
}

// A new Connect looks for any running application again, as a first one does.
void CDdeConversation::Ended() {
  conversation_.reset();
  attempted_ = false;
  service_ = link::kService;
}

bool CDdeConversation::Answered(const link::Reply& reply) {
  if (reply.Done()) return true;
  Say(reply.answer == link::Answer::Busy ? kBusyText : std::string_view(reply.words),
      kMessageCaption);
  return false;
}

bool CDdeConversation::Await(const std::function<link::Reply()>& transaction) {
  bool done = false;
  {
    const platform::ScopedValue busy(executing_, true);
    try {
      done = Answered(transaction());
    } catch (const link::LinkError& error) {
      Lost(error);
    }
  }
  if (std::exchange(leaving_, false)) Disconnect();
  return done;
}

bool CDdeConversation::PokeBlock(std::string item, const link::WorksheetBlock& block) {
  // A tick that comes while an answer is awaited sends nothing, so that answers stay in order.
  if (!IsConnected() || executing_) return false;
  return Await([&] { return conversation_->PokeBlock(std::move(item), block); });
}

bool CDdeConversation::PostExecute(std::string text) {
  if (!IsConnected()) return false;
  if (executing_) {
    Say(kBusyText, kMessageCaption);
    return false;
  }
  return Await([&] { return conversation_->Execute(std::move(text)); });
}

bool CDdeConversation::CheckTerminated() {
  if (!IsConnected() || executing_) return false;
  try {
    const auto message = conversation_->Poll();
    if (!message || message->kind != link::Kind::Terminate) return false;
    Ended();
  } catch (const link::LinkError& error) {
    Lost(error);
  }
  return true;
}

void CDdeConversation::Disconnect() {
  // The window is served while an answer is awaited: a close then ends the conversation once the
  // answer is in, rather than taking it from under the transaction.
  if (executing_) {
    leaving_ = true;
    return;
  }
  if (IsConnected()) {
    if (!conversation_->Terminate(link::kAnswerTimeout)) Say(kTimeoutText, kMessageCaption);
    conversation_.reset();
  }
  if (started_ > 0) {
    link::EndProgram(started_, kStartTimeout, pump_);
    started_ = 0;
  }
  // A close during the wait for a started application ends that wait too.
  closed_ = true;
}

}  // namespace kavolt::ddeclient
