// A person's wait from starting the application to its main window on the screen, beside the
// start of a bare window: what any program of these windows pays before it can show anything.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "comparison.h"
#include "screen.h"
#include "support/sandbox.h"

namespace kavolt::bench {
namespace {

namespace fs = std::filesystem;

// The application runs a script named on its command line once its main window shows; this one
// leaves a file behind to say so.
constexpr char kScript[] = "file.open(shown.txt,1); file.lwrite(\"shown\"); file.close()\n";
constexpr char kMarker[] = "shown.txt";
constexpr char kProgramErrors[] = "program.err";
constexpr auto kPoll = std::chrono::microseconds(200);

pid_t Start(const fs::path& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string path = program.string();
  argv.push_back(path.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
    // The offscreen platform's notices of what it cannot do would drown the table: what the
    // program says goes to a file beside it.
    const int said = open(kProgramErrors, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (said >= 0) dup2(said, STDERR_FILENO);
    execv(path.c_str(), argv.data());
    std::_Exit(127);
  }
  return child;
}

// Whether the file appears before the program ends by itself; `ended` says whether it did.
bool Appears(const fs::path& file, pid_t child, bool& ended) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  ended = false;
  while (!fs::exists(file)) {
    if (ended || std::chrono::steady_clock::now() > giveUp) return false;
    ended = waitpid(child, nullptr, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// Each round starts the program afresh, and ends it outside the time.
Measurement StartUntilShown(std::string_view name, std::vector<std::string> arguments) {
  return [name, arguments](benchmark::State& state) {
    const test::Sandbox sandbox;
    test::WriteFile("start.kgs", kScript);
    test::WriteFile("user/kavolt.ini", "[Tips]\nStartUp=0\n");
    for (auto _ : state) {
      fs::remove(kMarker);
      const pid_t child = Start(test::ProgramPath(name), arguments);
      bool ended = false;
      const bool shown = Appears(kMarker, child, ended);
      state.PauseTiming();
      if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
      }
      state.ResumeTiming();
      if (!shown) return state.SkipWithError("the program did not show its window");
    }
  };
}

// From the start of the program, as a person starts it on the desktop, to its window drawn on the
// screen; the window is found by a part of its title. Each round ends the program outside the time.
Measurement StartUntilDrawn(std::string_view name, std::vector<std::string> arguments,
                            std::string title) {
  return [name, arguments, title](benchmark::State& state) {
    if (const auto missing = DesktopMissing()) return state.SkipWithError(missing->c_str());
    const test::Sandbox sandbox;
    test::WriteFile("user/kavolt.ini", "[Tips]\nStartUp=0\n");
    const journey::Environment environment = DesktopEnvironment(false);
    const auto start = [&] {
      return std::make_unique<journey::Process>(test::ProgramPath(name).string(), arguments,
                                                environment, "out");
    };
    const auto end = [](journey::Process& program) {
      program.Signal(SIGTERM);
      program.WaitForExit(kPatience);
    };
    // A start before the rounds, as a person has started the program before: its user folder
    // holds its settings, and its files are read from memory.
    const auto first = start();
    const bool started = AwaitPainted(first->Id(), title, MostlyDrawn).has_value();
    end(*first);
    if (!started) return state.SkipWithError("the program did not show its window");
    for (auto _ : state) {
      const auto program = start();
      const bool drawn = AwaitPainted(program->Id(), title, MostlyDrawn).has_value();
      state.PauseTiming();
      end(*program);
      state.ResumeTiming();
      if (!drawn) return state.SkipWithError("the program did not show its window");
    }
  };
}

const Comparison kStart("kavolt: start until its main window shows",
                        StartUntilDrawn("kavolt", {"--user-dir", "user"}, "Kavolt 1.0"),
                        "a bare window", StartUntilDrawn("kavolt-bench-window", {}, ""), 2);

// The same without a display, to the start-up script: what the program does before it shows.
const Comparison kStartOffscreen("kavolt offscreen: start until its script runs",
                                 StartUntilShown("kavolt", {"--user-dir", "user", "start.kgs"}),
                                 "a bare window", StartUntilShown("kavolt-bench-window", {kMarker}),
                                 2);

}  // namespace
}  // namespace kavolt::bench
