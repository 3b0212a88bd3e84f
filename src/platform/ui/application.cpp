#include "platform/ui/application.h"

#include <QApplication>

namespace kavolt::platform::ui {

bool WindowsAvailable() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace kavolt::platform::ui
