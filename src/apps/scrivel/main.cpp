// The console runner: runs one script on the stand-in core.

#include <csignal>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "core/command_line.h"
#include "core/core.h"
#include "core/script/script_error.h"
#include "coreutil/progress.h"
#include "platform/files.h"

namespace kavolt {
namespace {

enum ExitStatus { kSuccess = 0, kFailure = 1, kWrongUsage = 2 };

constexpr std::string_view kUsage = "usage: scrivel [--user-dir DIR] (FILE | -e TEXT | -)\n";
constexpr std::string_view kHelp = R"(
Runs a Scrivel script. Results go to standard output, errors to standard error.

  FILE            the script to run
  -e TEXT         run TEXT
  -               read the script from standard input
  --user-dir DIR  the folder of your settings and fitting functions
                  (default: $XDG_CONFIG_HOME/kavolt, or ~/.config/kavolt)
  --help          show this text
  --version       show the version

The exit status is 0 for success, 1 for a failed statement and 2 for wrong usage.
)";

struct Invocation {
  core::CoreOptions options;
  std::string source;  // a file's name, "-" or "-e"
  std::string text;    // with "-e"
};

std::optional<Invocation> ParseArguments(std::span<char*> arguments) {
  Invocation invocation;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (core::TakeCoreOption(arguments, i, invocation.options)) continue;
    const std::string_view word = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (!invocation.source.empty()) return std::nullopt;
    invocation.source = word;
    if (word == "-e" && hasValue) {
      invocation.text = arguments[++i];
    } else if (word.starts_with('-') && word != "-") {
      return std::nullopt;
    }
  }
  if (invocation.source.empty()) return std::nullopt;
  return invocation;
}

std::optional<std::string> ReadScript(const Invocation& invocation) {
  if (invocation.source == "-e") return invocation.text;
  if (invocation.source == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  return platform::ReadFile(invocation.source);
}

// The first Ctrl-C asks the script to stop; a second one ends the program.
void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = [](int) { coreutil::SetStopRequested(true); };
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

ExitStatus Complain(std::string_view message) {
  coreutil::ShowStatus({});
  std::cerr << message << '\n';
  return kFailure;
}

ExitStatus Run(const Invocation& invocation) {
  const auto text = ReadScript(invocation);
  if (!text) {
    return Complain(invocation.source +
                    ":0: cannot read the script: " + platform::LastSystemError());
  }
  CatchInterrupt();
  try {
    core::Core core(invocation.options);
    core.Script().RunNamed(*text, invocation.source);
  } catch (const core::ScriptError& error) {
    return Complain(error.Describe());
  } catch (const std::exception& error) {
    return Complain(std::string("scrivel: ") + error.what());
  }
  return std::cout.flush() ? kSuccess : Complain("scrivel: cannot write the results");
}

}  // namespace
}  // namespace kavolt

int main(int argc, char** argv) {
  using namespace kavolt;
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::cout << kUsage << kHelp;
    return kSuccess;
  }
  if (first == "--version") {
    std::cout << "scrivel (Kavolt) " KAVOLT_VERSION "\n";
    return kSuccess;
  }
  const auto invocation = ParseArguments({argv + 1, argv + argc});
  if (invocation) return Run(*invocation);
  std::cerr << kUsage;
  return kWrongUsage;
}
