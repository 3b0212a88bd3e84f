// ddeclient: feeds generated data to a running Kavolt, starting one when none runs.

#include <QApplication>

#include "apps/ddeclient/window/client_window.h"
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
  QApplication::setApplicationName(QStringLiteral("ddeclient"));
  platform::ui::InstallFontSubstitutes();
  platform::ui::MessageBoxScope messages(QStringLiteral("ddeclient"));
  ddeclient::ClientWindow window;
  window.Run();
  return 0;
}
