// The application: the stand-in core with its windows.

#include <QApplication>
#include <QTimer>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "core/command_line.h"
#include "core/ui/app.h"
#include "core/ui/command_window.h"
#include "core/ui/link_server.h"
#include "platform/text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_boxes.h"

namespace kavolt {
namespace {

enum ExitStatus { kSuccess = 0, kFailure = 1, kWrongUsage = 2 };

constexpr std::string_view kUsage = "usage: kavolt [--user-dir DIR] [SCRIPT.kgs]\n";
constexpr std::string_view kHelp = R"(
Shows the worksheets, graphs, matrices and notes of a project, and a command window that runs
Scrivel statements.

  SCRIPT.kgs      a script to run in the command window once the main window shows
  --user-dir DIR  the folder of your settings and fitting functions
                  (default: $XDG_CONFIG_HOME/kavolt, or ~/.config/kavolt)
  --help          show this text
  --version       show the version
)";

struct Invocation {
  core::CoreOptions options;
  std::optional<std::string> script;
  bool forAutomation = false;  // started by a program that drives it
};

// The shell commands that a program starting the application gives it.
bool TakeShellCommand(std::string_view word, Invocation& invocation) {
  const bool automation = platform::EqualsNoCase(word, "/Automation");
  if (!automation && !platform::EqualsNoCase(word, "/dde") &&
      !platform::EqualsNoCase(word, "/Embedding")) {
    return false;
  }
  invocation.forAutomation = invocation.forAutomation || automation;
  return true;
}

// Qt has taken its own options out of the arguments by now.
std::optional<Invocation> ParseArguments(std::span<char*> arguments) {
  Invocation invocation;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (core::TakeCoreOption(arguments, i, invocation.options)) continue;
    const std::string_view word = arguments[i];
    if (TakeShellCommand(word, invocation)) continue;
    if (invocation.script || word.starts_with('-')) return std::nullopt;
    invocation.script = std::string(word);
  }
  return invocation;
}

int Run(QApplication& application, const Invocation& invocation) {
  platform::ui::InstallFontSubstitutes();
  platform::ui::MessageBoxScope messages(core::ui::CKavoltApp::Title());
  core::ui::CKavoltApp app(invocation.options);
  if (!app.InitInstance()) return kFailure;
  app.openScreen.reset();
  app.OnAfterSplashScreen(true);
  core::ui::LinkServer links(app, invocation.forAutomation);
  links.Start();
  core::ui::CloseOnTermination(app);
  if (invocation.script) {
    QTimer::singleShot(
        0, [&app, script = *invocation.script] { app.MainFrame()->Commands().RunFile(script); });
  }
  return application.exec();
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
    std::cout << "kavolt " KAVOLT_VERSION "\n";
    return kSuccess;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kavolt"));
  const auto invocation = ParseArguments({argv + 1, argv + argc});
  if (!invocation) {
    std::cerr << kUsage;
    return kWrongUsage;
  }
  try {
    return Run(application, *invocation);
  } catch (const std::exception& error) {
    std::cerr << "kavolt: " << error.what() << '\n';
    return kFailure;
  }
}
