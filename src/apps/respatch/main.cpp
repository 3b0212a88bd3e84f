// respatch: translates the resources of a program and the libraries beside it from the
// translation pack appended to this program's own file.

#include <QApplication>

#include "patch/forms/pack.h"
#include "patch/ui/patcher_windows.h"
#include "platform/ini_file.h"
#include "platform/library.h"
#include "platform/program_start.h"
#include "platform/ui/focus_looks.h"
#include "platform/ui/late_window_manager.h"
#include "platform/ui/message_boxes.h"

namespace {

constexpr const char* kOwnFile = "/proc/self/exe";
constexpr std::string_view kPlaceholderHomePage = "https://example.org/";

std::string HomePage() {
  const auto settings =
      kavolt::platform::IniFile::Load(kavolt::platform::DataFolder() / "respatch" / "respatch.ini");
  if (!settings) return std::string(kPlaceholderHomePage);
  return std::string(settings->Value("Maker", "HomePage").value_or(kPlaceholderHomePage));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kavolt::patch;
  kavolt::platform::StartProgram();
  QApplication application(argc, argv);
  kavolt::platform::ui::MapWindowsThatALateWindowManagerLost(application);
  kavolt::platform::ui::ShowFocusPlainly(application);
  const kavolt::platform::ui::MessageBoxScope boxes(QString{});
  ui::MessageBoxReporter reporter;
  const auto data = presenters::LoadPatcher(ReadPackOf(kOwnFile), reporter);
  if (!data) return 1;
  ui::PatcherWindows windows(*data, reporter, HomePage());
  windows.Run();
  return 0;
}
