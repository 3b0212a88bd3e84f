#include "windows.h"

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace kavolt::bench {
namespace {

std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> application;
  return application;
}

// The offscreen platform says so each time a window asks it for what it cannot do; the table
// would drown in it.
constexpr std::string_view kNotSupported = "This plugin does not support";
QtMessageHandler plainHandler = nullptr;

void Quieter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1StringView(kNotSupported))) return;
  if (plainHandler != nullptr) plainHandler(type, context, message);
}

}  // namespace

void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  static int argc = 1;
  static char name[] = "kavolt-bench";
  static char* argv[] = {name, nullptr};
  Application() = std::make_unique<QApplication>(argc, argv);
  plainHandler = qInstallMessageHandler(Quieter);
}

void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndApplication() { Application().reset(); }

}  // namespace kavolt::bench
