// kavolt-wizard: runs a project wizard and writes the project that it describes.

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "apps/wizardhost/expansion/host_run.h"
#include "apps/wizardhost/window/host_window.h"
#include "platform/library.h"
#include "platform/program_start.h"
#include "platform/ui/message_boxes.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: kavolt-wizard [--wizard LIBRARY] [--name NAME] [--location FOLDER]\n"
    "Runs a project wizard (by default the dialog wizard) and writes the new project into\n"
    "FOLDER/NAME.\n";

struct Options {
  std::filesystem::path wizard = kavolt::platform::LibraryFolder() / "dlgwizard.so";
  QString name;
  QString location;
};

// False when the arguments are wrong, or only asked for help or the version.
bool Parse(int argc, char** argv, Options& options, int& status) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--help") {
      std::cout << kUsage;
      return status = 0, false;
    }
    if (argument == "--version") {
      std::cout << "kavolt-wizard " << KAVOLT_VERSION << "\n";
      return status = 0, false;
    }
    if (argument == "--wizard" && hasValue) {
      options.wizard = argv[++i];
    } else if (argument == "--name" && hasValue) {
      options.name = QString::fromLocal8Bit(argv[++i]);
    } else if (argument == "--location" && hasValue) {
      options.location = QString::fromLocal8Bit(argv[++i]);
    } else {
      std::cerr << kUsage;
      return status = kUsageError, false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  kavolt::platform::StartProgram();
  QApplication application(argc, argv);
  Options options;
  int status = 0;
  if (!Parse(argc, argv, options, status)) return status;
  kavolt::platform::ui::MessageBoxScope messages("kavolt-wizard");
  try {
    kavolt::wizardhost::HostRun run(options.wizard);
    kavolt::wizardhost::HostWindow window(
        run, kavolt::platform::DataFolder() / "wizardhost" / "include");
    if (!options.name.isEmpty() || !options.location.isEmpty()) {
      window.SetProject(options.name.isEmpty() ? "MyProject" : options.name,
                        options.location.isEmpty() ? "." : options.location);
    }
    return window.exec() == QDialog::Accepted ? 0 : 1;
  } catch (const kavolt::platform::LibraryError& error) {
    std::cerr << "kavolt-wizard: " << error.what() << "\n";
    return 1;
  }
}
