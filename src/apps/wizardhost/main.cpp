// kavolt-wizard: runs a project wizard and writes the project that it describes.

#include <QApplication>
#include <filesystem>
#include <iostream>

#include "apps/wizardhost/expansion/host_options.h"
#include "apps/wizardhost/expansion/host_run.h"
#include "apps/wizardhost/window/host_window.h"
#include "platform/library.h"
#include "platform/program_start.h"
#include "platform/ui/focus_looks.h"
#include "platform/ui/late_window_manager.h"
#include "platform/ui/message_boxes.h"

namespace {

constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: kavolt-wizard [--wizard LIBRARY] [--name NAME] [--location FOLDER]\n"
    "Runs a project wizard (by default the dialog wizard) and writes the new project into\n"
    "FOLDER/NAME.\n";

}  // namespace

int main(int argc, char** argv) {
  kavolt::platform::StartProgram();
  kavolt::wizardhost::ReadOptions read = kavolt::wizardhost::TakeHostOptions(argc, argv);
  const kavolt::wizardhost::HostOptions& options = read.options;
  if (!read.good) {
    std::cerr << kUsage;
    return kUsageError;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "kavolt-wizard " << KAVOLT_VERSION << "\n";
    return 0;
  }
  int toolkitCount = static_cast<int>(read.rest.size());
  read.rest.push_back(nullptr);
  QApplication application(toolkitCount, read.rest.data());
  kavolt::platform::ui::MapWindowsThatALateWindowManagerLost(application);
  kavolt::platform::ui::ShowFocusPlainly(application);
  // What the toolkit left is neither its own nor the program's.
  if (toolkitCount > 1) {
    std::cerr << kUsage;
    return kUsageError;
  }
  kavolt::platform::ui::MessageBoxScope messages("kavolt-wizard");
  try {
    kavolt::wizardhost::HostRun run(
        options.wizard.value_or(kavolt::platform::LibraryFolder() / "dlgwizard.so"));
    kavolt::wizardhost::HostWindow window(
        run, kavolt::platform::DataFolder() / "wizardhost" / "include");
    if (!options.name.empty() || !options.location.empty()) {
      window.SetProject(
          QString::fromLocal8Bit(options.name.empty() ? "MyProject" : options.name.c_str()),
          QString::fromLocal8Bit(options.location.empty() ? "." : options.location.c_str()));
    }
    return window.exec() == QDialog::Accepted ? 0 : 1;
  } catch (const kavolt::platform::LibraryError& error) {
    std::cerr << "kavolt-wizard: " << error.what() << "\n";
    return 1;
  }
}
