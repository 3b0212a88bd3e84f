// A program run as a person starts it: its own process, with the desktop's environment, its
// output kept in files beside the journey.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavolt::journey {

using Environment = std::map<std::string, std::string>;

class Process {
 public:
  // The first descriptor past the standard three.
  static constexpr int kHandedOver = 3;

  // Starts `program` (a path, or a name looked up on PATH) with `arguments`; its standard output
  // and error go to `output` + ".out" and ".err". A `handedOver` descriptor becomes the program's
  // descriptor kHandedOver. Throws when it cannot be started.
  Process(const std::string& program, const std::vector<std::string>& arguments,
          const Environment& environment, const std::filesystem::path& output, int handedOver = -1);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // A program still running is ended, and its process taken back.
  ~Process();

  pid_t Id() const { return id_; }
  bool Running();
  // The exit status, or 128 + the signal that ended it, once it has ended within `patience`.
  std::optional<int> WaitForExit(std::chrono::milliseconds patience);
  void Signal(int signal) const;

  std::string Output() const;
  std::string Errors() const;

 private:
  pid_t id_ = -1;
  std::optional<int> status_;
  std::filesystem::path output_;
};

// The environment of this process with `changes` applied.
Environment CurrentEnvironment(const Environment& changes);

}  // namespace kavolt::journey
