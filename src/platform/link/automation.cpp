#include "platform/link/automation.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#include <utility>

#include "platform/link/process.h"
#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

constexpr std::string_view kAutomationFlag = "/Automation";
constexpr std::string_view kPrivateServiceVariable = "KAVOLT_LINK_SERVICE";
constexpr std::chrono::milliseconds kRetryPause{50};
constexpr std::chrono::milliseconds kEndTimeout{5000};

std::optional<Conversation> TryOpen(std::string_view service) {
  try {
    return Conversation::Open(service, kTopicScript);
  } catch (const LinkError&) {
    return std::nullopt;
  }
}

// Ends a started instance, by force where it does not end when asked.
void EndStarted(pid_t pid) {
  if (pid <= 0 || EndProgram(pid, kEndTimeout, {})) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Waits for the started application to serve `service`, or to end; one that does not serve in
// time is ended.
std::optional<Conversation> AwaitStarted(pid_t pid, std::string_view service) {
  if (pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + kLaunchTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto conversation = TryOpen(service)) return conversation;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(kRetryPause);
  }
  EndStarted(pid);
  return std::nullopt;
}

struct Launched {
  std::optional<Conversation> conversation;
  pid_t pid = -1;
};

// A new instance that serves only this object.
Launched LaunchPrivate(const std::filesystem::path& program) {
  const std::string service = fmt::format("{}.{}", kApplicationClass, getpid());
  const pid_t pid = StartProgram({program.string(), std::string(kAutomationFlag)},
                                 {fmt::format("{}={}", kPrivateServiceVariable, service)});
  return {AwaitStarted(pid, service), pid};
}

// The shared instance, when none runs: it serves the shared names, and this object by a name of
// its own, so that the object is the instance it started even if another takes the names.
Launched LaunchShared(const std::filesystem::path& program) {
  const StartedProgram started =
      StartServingProgram({program.string(), std::string(kAutomationFlag)});
  return {AwaitStarted(started.pid, started.service), started.pid};
}

bool SocketFolderIsUsable() {
  try {
    SocketFolder();
    return true;
  } catch (const LinkError&) {
    return false;
  }
}

}  // namespace

std::optional<AutomationObject> AutomationObject::Create(std::string_view className,
                                                         const std::filesystem::path& program) {
  if (!SocketFolderIsUsable()) return std::nullopt;
  Launched launched;
  if (className == kApplicationClass) {
    launched = LaunchPrivate(program);
  } else if (className == kSingleInstanceClass) {
    launched.conversation = TryOpen(kServiceSingleInstance);
    if (!launched.conversation) launched = LaunchShared(program);
  }
  if (!launched.conversation) return std::nullopt;
  return AutomationObject(std::move(*launched.conversation), launched.pid);
}

bool AutomationObject::Execute(std::string line) {
  if (!conversation_) return false;
  try {
    return conversation_->Execute(std::move(line)).Done();
  } catch (const LinkError&) {
    conversation_.reset();
    return false;
  }
}

void AutomationObject::Release() {
  if (conversation_) conversation_->Terminate();
  conversation_.reset();
}

void AutomationObject::ReleaseAndEndStarted() {
  Release();
  EndStarted(std::exchange(started_, -1));
}

}  // namespace kavolt::platform::link
