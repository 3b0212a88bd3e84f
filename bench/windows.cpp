#include "windows.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace kavolt::bench {
namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> application;
  return application;
}

}  // namespace

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  static int argc = 1;
  static char name[] = "kavolt-bench";
  static char* argv[] = {name, nullptr};
  Application() = std::make_unique<QApplication>(argc, argv);
}

void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndApplication() { Application().reset(); }

}  // namespace kavolt::bench
