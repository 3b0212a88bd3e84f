#include "journeys/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "journeys/support/waiting.h"

extern char** environ;

namespace kavolt::journey {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int StatusOf(int waited) {
  if (WIFEXITED(waited)) return WEXITSTATUS(waited);
  return 128 + WTERMSIG(waited);
}

// A program that ignores its end gets this long to go before it is killed.
constexpr auto kGrace = 5s;

}  // namespace

Environment CurrentEnvironment(const Environment& changes) {
  Environment environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string_view::npos) {
      environment.emplace(std::string(text.substr(0, equals)),
                          std::string(text.substr(equals + 1)));
    }
  }
  for (const auto& [name, value] : changes) environment.insert_or_assign(name, value);
  return environment;
}

Process::Process(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::filesystem::path& output,
                 int handedOver)
    : output_(output) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp;
  for (const auto& [name, value] : environment) envp.push_back(name + "=" + value);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = output.string() + ".out";
  const std::string err = output.string() + ".err";
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (handedOver >= 0) posix_spawn_file_actions_adddup2(&actions, handedOver, kHandedOver);
  auto args = Pointers(argv);
  auto env = Pointers(envp);
  const int failed =
      posix_spawnp(&id_, program.c_str(), &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
}

Process::~Process() {
  if (!Running()) return;
  Signal(SIGTERM);
  if (!WaitForExit(kGrace)) {
    Signal(SIGKILL);
    WaitForExit(kGrace);
  }
}

bool Process::Running() {
  if (status_) return false;
  int waited = 0;
  const pid_t done = waitpid(id_, &waited, WNOHANG);
  if (done == id_) status_ = StatusOf(waited);
  return !status_;
}

std::optional<int> Process::WaitForExit(std::chrono::milliseconds patience) {
  WaitUntil([this] { return !Running(); }, patience);
  return status_;
}

void Process::Signal(int signal) const {
  if (!status_) kill(id_, signal);
}

std::string Process::Output() const { return ReadWhole(output_.string() + ".out"); }
std::string Process::Errors() const { return ReadWhole(output_.string() + ".err"); }

}  // namespace kavolt::journey
