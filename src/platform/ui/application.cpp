#include "platform/ui/application.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace kavolt::platform::ui {
namespace {

// Kept on the application object: each component links its own copy of this code.
constexpr char kMainWindowProperty[] = "kavoltMainWindow";
constexpr char kEndingUnattendedProperty[] = "kavoltEndingUnattended";

}  // namespace

bool WindowsAvailable() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void SetMainWindow(QWidget* window) {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->setProperty(kMainWindowProperty, QVariant::fromValue(QPointer<QObject>(window)));
}

QWidget* MainWindow() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return nullptr;
  return qobject_cast<QWidget*>(
      application->property(kMainWindowProperty).value<QPointer<QObject>>().data());
}

void KeepAboveMainWindow(QWidget& window) {
  QWidget* main = MainWindow();
  if (main == nullptr || main == &window || !window.isWindow()) return;
  // Only a dialog or a tool window has an owner for the window manager.
  if (window.windowType() == Qt::Window)
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
  window.winId();  // the native windows, between which the owner is set
  main->winId();
  if (QWindow* handle = window.windowHandle()) handle->setTransientParent(main->windowHandle());
}

void SetEndingUnattended() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->setProperty(kEndingUnattendedProperty, true);
}

bool EndingUnattended() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && application->property(kEndingUnattendedProperty).toBool();
}

}  // namespace kavolt::platform::ui
