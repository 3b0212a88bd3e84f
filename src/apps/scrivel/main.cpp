// The console runner: runs one script on the stand-in core.

#include <fmt/core.h>

#include <csignal>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "core/command_line.h"
#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/progress.h"
#include "platform/files.h"
#include "platform/program_start.h"
#include "platform/settings_file.h"

namespace kavolt {
namespace {

enum ExitStatus { kSuccess = 0, kFailure = 1, kWrongUsage = 2, kUnsaved = 3 };

constexpr std::string_view kUsage = "usage: scrivel [--user-dir DIR] (FILE | -e TEXT | -)\n";
constexpr std::string_view kHelp = R"(
Runs a Scrivel script. Results go to standard output, errors to standard error.

  FILE            the script to run
  -e TEXT         run TEXT
  -               read the script from standard input
  --user-dir DIR  the folder of your settings and fitting functions
                  (default: $XDG_CONFIG_HOME/kavolt, or ~/.config/kavolt)
  -h, --help      show this text
  --version       show the version

The exit status is 0 for success, 1 for a failed statement, 2 for wrong usage and 3 when
every statement ran but a change of settings was lost: it could not be saved, as the
message on standard error says.
)";

struct Invocation {
  core::CoreOptions options;
  std::string source;   // a file's name, "-" or "-e"
  std::string text;     // with "-e"
  std::string mistake;  // what is wrong with the command line, if anything
};

Invocation ParseArguments(std::span<char*> arguments) {
  Invocation invocation;
  const auto wrong = [&](std::string mistake) {
    invocation.mistake = std::move(mistake);
    return invocation;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (core::TakeCoreOption(arguments, i, invocation.options)) continue;
    const std::string_view word = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (word == "--user-dir" || word == "-e") {
      if (!hasValue) return wrong(fmt::format("{} needs a value", word));
    } else if (word.starts_with('-') && word != "-") {
      return wrong(fmt::format("unknown option {}", word));
    }
    if (!invocation.source.empty()) return wrong(fmt::format("more than one script: {}", word));
    invocation.source = word;
    if (word == "-e") invocation.text = arguments[++i];
  }
  if (invocation.source.empty()) return wrong("no script given");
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
    return Complain(
        fmt::format("scrivel: cannot open {}: {}", invocation.source, platform::LastSystemError()));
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
  if (!std::cout.flush()) return Complain("scrivel: cannot write the results");
  return platform::SettingsWereLost() ? kUnsaved : kSuccess;
}

}  // namespace
}  // namespace kavolt

int main(int argc, char** argv) {
  using namespace kavolt;
  platform::StartProgram();
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::cout << kUsage << kHelp;
    return kSuccess;
  }
  if (first == "--version") {
    std::cout << "scrivel (Kavolt) " KAVOLT_VERSION "\n";
    return kSuccess;
  }
  const Invocation invocation = ParseArguments({argv + 1, argv + argc});
  if (invocation.mistake.empty()) return Run(invocation);
  std::cerr << "scrivel: " << invocation.mistake << '\n' << kUsage;
  return kWrongUsage;
}
