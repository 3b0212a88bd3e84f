// ddesample: six steps that drive a running Kavolt from a form.

#include <QApplication>

#include "apps/ddesample/window/sample_window.h"
#include "platform/program_start.h"
#include "platform/ui/focus_looks.h"
#include "platform/ui/fonts.h"
#include "platform/ui/late_window_manager.h"
#include "platform/ui/message_boxes.h"

int main(int argc, char** argv) {
  using namespace kavolt;
  platform::StartProgram();
  QApplication application(argc, argv);
  platform::ui::MapWindowsThatALateWindowManagerLost(application);
  platform::ui::ShowFocusPlainly(application);
  QApplication::setApplicationName(QStringLiteral("ddesample"));
  platform::ui::InstallFontSubstitutes();
  platform::ui::MessageBoxScope messages(QStringLiteral("Kavolt DDE"));
  ddesample::SampleWindow window;
  window.Run();
  return 0;
}
