#include "platform/link/automation.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

// Starts the application and waits for it to serve `service`, or to end.
std::optional<Conversation> Launch(const std::filesystem::path& program, std::string_view service,
                                   bool privateService) {
  if (privateService) setenv(kPrivateServiceVariable.data(), std::string(service).c_str(), 1);
  const pid_t pid = StartProgram({program.string(), std::string(kAutomationFlag)});
  if (privateService) unsetenv(kPrivateServiceVariable.data());
  if (pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + kLaunchTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto conversation = TryOpen(service)) return conversation;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(kRetryPause);
  }
  return std::nullopt;
}

}  // namespace

std::optional<AutomationObject> AutomationObject::Create(std::string_view className,
                                                         const std::filesystem::path& program) {
  std::optional<Conversation> conversation;
  if (className == kApplicationClass) {
    const std::string service = fmt::format("{}.{}", kApplicationClass, getpid());
    conversation = Launch(program, service, true);
  } else if (className == kSingleInstanceClass) {
    conversation = TryOpen(kServiceSingleInstance);
    if (!conversation) conversation = Launch(program, kServiceSingleInstance, false);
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
