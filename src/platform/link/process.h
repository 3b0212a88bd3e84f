// Starting the application from a command line that a user typed, and ending what was started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform::link {

inline constexpr std::size_t kCommandLineLimit = 199;

// The words of a command line: split at blanks outside double quotes, which are dropped;
// backslashes stay as they are, so Windows-style paths survive.
std::vector<std::string> SplitCommandLine(std::string_view text);

// Starts the words as a program with its arguments, never through a shell; a program name
// without a slash is looked for on PATH. -1 when it cannot be started.
pid_t StartProgram(const std::vector<std::string>& words,
                   const std::vector<std::string>& addedEnvironment = {});

// The environment variable that names the private service of an application started by a
// client: the application serves it beside the shared names, so that its starter talks to it and
// not to another instance.
inline constexpr std::string_view kStarterServiceVariable = "KAVOLT_LINK_STARTER";

// An application started with a service of its own.
struct StartedProgram {
  pid_t pid = -1;
  std::string service;  // the name to reach it by
};

// StartProgram, with a fresh private service name in the program's environment.
StartedProgram StartServingProgram(const std::vector<std::string>& words);

// Asks a started program to quit as its File Exit would (SIGTERM), waits up to `timeout` while
// `pump` runs, and reaps it. False when it is still running then; it is left to run.
bool EndProgram(pid_t pid, std::chrono::milliseconds timeout, const std::function<void()>& pump);

// The program of that name beside the running one.
std::filesystem::path ProgramBeside(std::string_view name);

// A command line that starts the program with the arguments, quoting a path with blanks.
std::string CommandLineFor(const std::filesystem::path& program, std::string_view arguments);

}  // namespace kavolt::platform::link
