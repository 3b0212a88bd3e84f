#include "platform/link/process.h"

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/link/messages.h"

extern char** environ;

namespace kavolt::platform::link {
namespace {

constexpr std::chrono::milliseconds kReapStep{20};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

pid_t StartProgram(const std::vector<std::string>& words,
                   const std::vector<std::string>& addedEnvironment) {
  if (words.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environment;
  const auto replaced = [&](std::string_view entry) {
    return std::ranges::any_of(addedEnvironment, [&](const std::string& added) {
      return entry.substr(0, entry.find('=') + 1) == added.substr(0, added.find('=') + 1);
    });
  };
  for (char** each = environ; *each != nullptr; ++each) {
    if (!replaced(*each)) environment.push_back(*each);
  }
  for (const std::string& added : addedEnvironment)
    environment.push_back(const_cast<char*>(added.c_str()));
  environment.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environment.data()) != 0)
    return -1;
  return pid;
}

StartedProgram StartServingProgram(const std::vector<std::string>& words) {
  static int started = 0;
  std::string service = fmt::format("{}.started.{}.{}", kService, getpid(), ++started);
  const pid_t pid = StartProgram(words, {fmt::format("{}={}", kStarterServiceVariable, service)});
  return {pid, pid > 0 ? std::move(service) : std::string()};
}

bool EndProgram(pid_t pid, std::chrono::milliseconds timeout, const std::function<void()>& pump) {
  if (pid <= 0) return true;
  if (kill(pid, SIGTERM) != 0) {
    waitpid(pid, nullptr, WNOHANG);
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    if (pump) pump();
    std::this_thread::sleep_for(kReapStep);
  }
  return false;
}

std::filesystem::path ProgramBeside(std::string_view name) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(name) : self.parent_path() / name;
}

std::string CommandLineFor(const std::filesystem::path& program, std::string_view arguments) {
  std::string line = program.string();
  if (line.find_first_of(" \t") != std::string::npos) line = '"' + line + '"';
  if (!arguments.empty()) line.append(" ").append(arguments);
  return line;
}

}  // namespace kavolt::platform::link
