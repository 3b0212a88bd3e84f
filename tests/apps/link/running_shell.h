// The application, started for a test with a socket folder and a user folder of its own.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/link/client.h"
#include "support/sandbox.h"

extern char** environ;

namespace kavolt::test {

// Points this process's conversations at a private socket folder inside `folder`.
inline std::filesystem::path UsePrivateRuntime(const std::filesystem::path& folder) {
  const auto runtime = folder / "run";
  std::filesystem::create_directories(runtime);
  chmod(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return runtime;
}

// Starts a program with this process's environment, its error output into `errors` if one is
// named; -1 when it cannot.
inline pid_t Spawn(const std::filesystem::path& program, std::vector<std::string> arguments,
                   const std::filesystem::path& errors = {}) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
  }
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? -1 : pid;
}

// The exit status, or nothing when it has not ended within `timeout`.
inline std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Tries to open the topic until the application serves it.
inline std::optional<platform::link::Conversation> OpenWhenServed(
    std::string_view topic, std::string_view service = platform::link::kService,
    std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto conversation = platform::link::Conversation::Open(service, topic)) return conversation;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

class RunningShell {
 public:
  explicit RunningShell(std::vector<std::string> arguments = {},
                        const std::filesystem::path& errors = {})
      : pid_(Spawn(ProgramPath("kavolt"), std::move(arguments), errors)) {}
  RunningShell(const RunningShell&) = delete;
  RunningShell& operator=(const RunningShell&) = delete;
  ~RunningShell() {
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  pid_t Pid() const { return pid_; }

  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    auto status = WaitForExit(pid_, timeout);
    ended_ = status.has_value();
    return status;
  }

 private:
  pid_t pid_;
  bool ended_ = false;
};

}  // namespace kavolt::test
