// A Python process that a measurement talks to through its standard streams, so that what Python
// does once, such as importing, stays out of the time.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

namespace kavolt::bench {

class PythonPeer {
 public:
  // Runs the program, which answers each line it reads with one line. Its first line says that it
  // is ready; a program that cannot start gives no peer.
  static std::optional<PythonPeer> Start(const std::string& program);

  PythonPeer(PythonPeer&& other) noexcept;
  PythonPeer& operator=(PythonPeer&&) = delete;
  PythonPeer(const PythonPeer&) = delete;
  PythonPeer& operator=(const PythonPeer&) = delete;
  ~PythonPeer();

  // Sends a line and waits for the answer; none if the peer has gone.
  std::optional<std::string> Ask(const std::string& line);

  // What the program said when it was not ready.
  const std::string& Problem() const { return problem_; }

 private:
  PythonPeer(pid_t process, std::FILE* in, std::FILE* out)
      : process_(process), in_(in), out_(out) {}
  std::optional<std::string> ReadLine();

  pid_t process_ = -1;
  std::FILE* in_ = nullptr;   // what it reads
  std::FILE* out_ = nullptr;  // what it writes
  std::string problem_;
};

// Runs the program as a peer whose answer to each line is the processor time, in seconds, that it
// spent on one pass, and adds that time to each of the measurement's passes.
void MeasurePeer(benchmark::State& state, const std::string& program);

}  // namespace kavolt::bench
