// Automation objects by class name: a running application driven through its script, one line
// at a time.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/client.h"

namespace kavolt::platform::link {

inline constexpr std::string_view kApplicationClass = "Kavolt.Application";
inline constexpr std::string_view kSingleInstanceClass = "Kavolt.ApplicationSI";
inline constexpr std::chrono::milliseconds kLaunchTimeout{30000};

class AutomationObject {
 public:
  // "Kavolt.Application": a new instance of `program`, which serves only this object.
  // "Kavolt.ApplicationSI": the instance that all share, started when none runs.
  // Nothing for another class, when this user's socket folder cannot be used, which no instance
  // could serve from, or when no instance answers within 30 s; an instance started for it is then
  // ended.
  static std::optional<AutomationObject> Create(std::string_view className,
                                                const std::filesystem::path& program);

  // Runs a line of script; true when it ran.
  bool Execute(std::string line);

  // Lets the application go: an instance that was not handed to the user then ends.
  void Release();

  // Releases the object, and ends the instance if this object started it, even one handed to the
  // user: for a call that failed.
  void ReleaseAndEndStarted();

 private:
  AutomationObject(Conversation conversation, pid_t started)
      : conversation_(std::move(conversation)), started_(started) {}

  std::optional<Conversation> conversation_;
  pid_t started_ = -1;  // the instance that Create started, if it did
};

}  // namespace kavolt::platform::link
