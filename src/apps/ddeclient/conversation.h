// The client's conversation with the application's script topic: found, or started and waited
// for; worksheet blocks poked and script lines executed, one at a time; ended when the client
// closes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/client.h"
#include "platform/link/socket_folder.h"

namespace kavolt::ddeclient {

namespace link = platform::link;

// The client's strings.
inline constexpr std::string_view kAboutMenuText = "&About ddeclient...";  // 101
inline constexpr std::string_view kBusyText =
    "Execute script  sending busy; please try again.";                                 // 102
inline constexpr std::string_view kNoConnectionText = "Can not establish connection";  // 103
inline constexpr std::string_view kStartSendingText = "Start Sending Data";            // 104
inline constexpr std::string_view kStopSendingText = "Stop Sending Data";              // 105
inline constexpr std::string_view kTimeoutText = "Timeout";
inline constexpr std::string_view kMessageCaption = "DDE Message";

inline constexpr std::chrono::milliseconds kStartTimeout{30000};

class CDdeConversation {
 public:
  using Pump = std::function<void()>;

  // `pump` runs the program's own events while a wait goes on.
  explicit CDdeConversation(Pump pump = {}) : pump_(std::move(pump)) {}
  CDdeConversation(const CDdeConversation&) = delete;
  CDdeConversation& operator=(const CDdeConversation&) = delete;

  // One attempt; when no application answers, the command line is started and waited for up to
  // 30 s. After a failed attempt it tries no more.
  bool Connect(std::string_view commandLine);
  // False when it was not done; a refusal shows the application's words.
  bool PokeBlock(std::string item, const link::WorksheetBlock& block);
  // One execute at a time: a second while one waits shows string 102.
  bool PostExecute(std::string text);
  // Ends the conversation, and asks an application that this client started to quit.
  void Disconnect();

  // Takes a goodbye that the application said of itself; true when the conversation ended so.
  bool CheckTerminated();

  bool IsConnected() const { return conversation_.has_value(); }
  bool HasFailed() const { return !IsConnected() && attempted_; }
  pid_t StartedProcess() const { return started_; }

 private:
  bool TryOpen();
  // The application went away: the conversation is over, and a new Connect may start again.
  void Lost(const link::LinkError& error);
  void Ended();
  bool Answered(const link::Reply& reply);
  // Runs one transaction and waits for its answer, then ends the conversation if the window
  // closed meanwhile.
  bool Await(const std::function<link::Reply()>& transaction);

  Pump pump_;
  std::optional<link::Conversation> conversation_;
  bool attempted_ = false;
  bool executing_ = false;  // a transaction awaits its answer
  bool leaving_ = false;    // the window closed while it did
  bool closed_ = false;     // the window has closed
  pid_t started_ = 0;
  std::string service_{link::kService};  // the instance started here has a name of its own
};

}  // namespace kavolt::ddeclient
