// The application: the stand-in core with its windows.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/shell/app/app_kavolt.h"
#include "apps/shell/app/shell_resources.h"
#include "core/command_line.h"
#include "core/script/file_commands.h"
#include "core/ui/command_window.h"
#include "core/ui/link_server.h"
#include "platform/files.h"
#include "platform/program_start.h"
#include "platform/ui/focus_looks.h"
#include "platform/ui/fonts.h"
#include "platform/ui/late_window_manager.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt {
namespace {

enum ExitStatus { kSuccess = 0, kFailure = 1, kWrongUsage = 2 };

constexpr std::string_view kUsage =
    "usage: kavolt [--user-dir DIR] [/dde | /Automation | /Embedding] [SCRIPT.kgs]\n";
constexpr std::string_view kHelp = R"(
Shows the worksheets, graphs, matrices and notes of a project, and a command window that runs
Scrivel statements.

  SCRIPT.kgs      a script to run in the command window once the main window shows
  --user-dir DIR  the folder of your settings and fitting functions
                  (default: $XDG_CONFIG_HOME/kavolt, or ~/.config/kavolt)
  /dde            started by a client program that sends commands: no tip dialog
  /Automation     started to be driven by another program: no tip dialog
  /Embedding      started to serve an embedded object: no tip dialog
                  (each flag may also begin with "-")
  --help          show this text
  --version       show the version
)";

struct Invocation {
  core::CoreOptions options;
  shell::ShellCommandLine commandLine;
  std::optional<std::string> script;  // the text of the script that the command line names
};

// Qt has taken its own options out of the arguments by now.
std::optional<Invocation> ParseArguments(std::span<char*> arguments) {
  Invocation invocation;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (core::TakeCoreOption(arguments, i, invocation.options)) continue;
    words.emplace_back(arguments[i]);
  }
  auto commandLine = shell::ParseShellCommandLine(words);
  if (!commandLine) return std::nullopt;
  invocation.commandLine = std::move(*commandLine);
  return invocation;
}

int Run(QApplication& application, const Invocation& invocation) {
  platform::ui::InstallFontSubstitutes();
  platform::ui::MessageBoxScope messages(core::ui::CKavoltApp::Title());
  // Import scripts ask for their file with the usual dialog.
  core::SetFileChooser([](std::string_view kind) -> std::optional<std::filesystem::path> {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, platform::ui::ToQString(kind));
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(platform::ui::ToUtf8(chosen));
  });
  shell::CAppKavolt app(invocation.options, invocation.commandLine,
                        platform::ui::ToUtf8(QCoreApplication::applicationDirPath()));
  if (!app.InitInstance()) return kFailure;
  core::ui::LinkServer links(
      app, invocation.commandLine.shellCommand == shell::ShellCommand::AppAutomation);
  links.Start();
  core::ui::CloseOnTermination(app);
  if (const auto& script = invocation.commandLine.fileName) {
    QTimer::singleShot(0, [&app, script = *script, text = *invocation.script] {
      app.MainFrame()->Commands().Run(text, script);
    });
  }
  return application.exec();
}

}  // namespace
}  // namespace kavolt

int main(int argc, char** argv) {
  using namespace kavolt;
  platform::StartProgram();
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::cout << kUsage << kHelp;
    return kSuccess;
  }
  if (first == "--version") {
    std::cout << "kavolt " KAVOLT_VERSION "\n" << shell::VersionText();
    return kSuccess;
  }
  QApplication application(argc, argv);
  platform::ui::MapWindowsThatALateWindowManagerLost(application);
  platform::ui::ShowFocusPlainly(application);
  QApplication::setApplicationName(QStringLiteral("Kavolt"));
  auto invocation = ParseArguments({argv + 1, argv + argc});
  if (!invocation) {
    std::cerr << kUsage;
    return kWrongUsage;
  }
  if (const auto& path = invocation->commandLine.fileName) {
    invocation->script = platform::ReadFile(*path);
    if (!invocation->script) {
      std::cerr << "kavolt: cannot open " << *path << ": " << platform::LastSystemError() << '\n';
      return kFailure;
    }
  }
  try {
    return Run(application, *invocation);
  } catch (const std::exception& error) {
    std::cerr << "kavolt: " << error.what() << '\n';
    return kFailure;
  }
}
