#include "platform/link/automation.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/link/process.h"
#include "platform/link/socket_folder.h"

namespace kavolt::platform::link {
namespace {

constexpr std::string_view kAutomationFlag = "/Automation";
constexpr std::string_view kPrivateServiceVariable = "KAVOLT_LINK_SERVICE";
constexpr std::chrono::milliseconds kRetryPause{50};

std::optional<Conversation> TryOpen(std::string_view service) {
  try {
    return Conversation::Open(service, kTopicScript);
  } catch (const LinkError&) {
    return std::nullopt;
  }
}

// Waits for the started application to serve `service`, or to end.
std::optional<Conversation> AwaitStarted(pid_t pid, std::string_view service) {
  if (pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + kLaunchTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto conversation = TryOpen(service)) return conversation;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(kRetryPause);
  }
  return std::nullopt;
}

// A new instance that serves only this object.
std::optional<Conversation> LaunchPrivate(const std::filesystem::path& program) {
  const std::string service = fmt::format("{}.{}", kApplicationClass, getpid());
  const pid_t pid = StartProgram({program.string(), std::string(kAutomationFlag)},
                                 {fmt::format("{}={}", kPrivateServiceVariable, service)});
  return AwaitStarted(pid, service);
}

// The shared instance, when none runs: it serves the shared names, and this object by a name of
// its own, so that the object is the instance it started even if another takes the names.
std::optional<Conversation> LaunchShared(const std::filesystem::path& program) {
  const StartedProgram started =
      StartServingProgram({program.string(), std::string(kAutomationFlag)});
  return AwaitStarted(started.pid, started.service);
}

}  // namespace

std::optional<AutomationObject> AutomationObject::Create(std::string_view className,
                                                         const std::filesystem::path& program) {
  std::optional<Conversation> conversation;
  if (className == kApplicationClass) {
    conversation = LaunchPrivate(program);
  } else if (className == kSingleInstanceClass) {
    conversation = TryOpen(kServiceSingleInstance);
    if (!conversation) conversation = LaunchShared(program);
  }
  if (!conversation) return std::nullopt;
  return AutomationObject(std::move(*conversation));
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

}  // namespace kavolt::platform::link
