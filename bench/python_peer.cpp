#include "python_peer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "comparison.h"

namespace kavolt::bench {
namespace {

constexpr char kReady[] = "ready";

// The interpreter that the build found, where the Debian packages put their modules.
constexpr char kInterpreter[] = KAVOLT_BENCH_PYTHON;

}  // namespace

std::optional<PythonPeer> PythonPeer::Start(const std::string& program) {
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return std::nullopt;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return std::nullopt;
  }
  const pid_t process = fork();
  if (process == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    execlp(kInterpreter, kInterpreter, "-u", "-c", program.c_str(), nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (process < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return std::nullopt;
  }
  PythonPeer peer(process, fdopen(toChild[1], "w"), fdopen(fromChild[0], "r"));
  const std::optional<std::string> first = peer.ReadLine();
  if (first == kReady) return peer;
  peer.problem_ = first.value_or("it stopped before it was ready");
  return peer;
}

PythonPeer::PythonPeer(PythonPeer&& other) noexcept
    : process_(std::exchange(other.process_, -1)),
      in_(std::exchange(other.in_, nullptr)),
      out_(std::exchange(other.out_, nullptr)),
      problem_(std::move(other.problem_)) {}

PythonPeer::~PythonPeer() {
  if (in_ != nullptr) std::fclose(in_);  // the program ends when its input does
  if (out_ != nullptr) std::fclose(out_);
  if (process_ > 0) waitpid(process_, nullptr, 0);
}

std::optional<std::string> PythonPeer::Ask(const std::string& line) {
  if (!problem_.empty() || std::fputs((line + '\n').c_str(), in_) < 0 || std::fflush(in_) != 0) {
    return std::nullopt;
  }
  return ReadLine();
}

std::optional<std::string> PythonPeer::ReadLine() {
  std::string line;
  for (int c; (c = std::fgetc(out_)) != EOF;) {
    if (c == '\n') return line;
    line += static_cast<char>(c);
  }
  return std::nullopt;
}

void MeasurePeer(benchmark::State& state, const std::string& program) {
  auto peer = PythonPeer::Start(program);
  if (!peer || !peer->Problem().empty())
    return state.SkipWithError(peer ? peer->Problem().c_str() : "Python cannot be started");
  for (auto _ : state) {
    const auto seconds = peer->Ask("pass");
    if (!seconds) return state.SkipWithError("the Python process failed");
    AddPeerProcessorTime(state, std::stod(*seconds));
  }
}

}  // namespace kavolt::bench
