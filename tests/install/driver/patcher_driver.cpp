// A Qt input plug-in that plays the user of an installed patcher: it browses to the file that
// KAVOLT_PATCH_FILE names, patches it with the offered settings, and confirms each message,
// which it prints to the standard error. Load it with -plugin patcherdriver.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "patch/forms/patcher_forms.h"

namespace {

using namespace kavolt::patch::presenters;

constexpr int kPollMilliseconds = 20;

// Each action is queued, since a click may open a modal dialog whose loop would hold the timer.
void Later(QObject* target, const char* slot) {
  QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

template <class Widget = QWidget>
Widget* Control(QWidget& dialog, int id) {
  return dialog.findChild<Widget*>(QStringLiteral("c%1").arg(id));
}

class PatcherDriver : public QObject {
 public:
  PatcherDriver() {
    connect(&timer_, &QTimer::timeout, this, &PatcherDriver::Step);
    timer_.start(kPollMilliseconds);
  }

 private:
  void Step() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) return ChooseFile(*files);
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) return Confirm(*box);
    if (auto* proceed = Control<QPushButton>(*dialog, kSetupContinue))
      return Later(proceed, "click");
    OnMainForm(*dialog);
  }

  // The name is typed, as a user would, since the dialog may still be reading its folder.
  static void ChooseFile(QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) return;
    name->setText(QString::fromLocal8Bit(std::getenv("KAVOLT_PATCH_FILE")));
    Later(&dialog, "accept");  // the file dialog's own check runs
  }

  static void Confirm(QMessageBox& box) {
    std::fprintf(stderr, "message: %s\n", box.text().toUtf8().constData());
    Later(&box, "accept");
  }

  void OnMainForm(QDialog& main) {
    auto* name = Control<QLineEdit>(main, kMainFileName);
    auto* browse = Control<QPushButton>(main, kMainBrowse);
    auto* patch = Control<QPushButton>(main, kMainPatch);
    if (name == nullptr || browse == nullptr || patch == nullptr) return;
    if (name->text().isEmpty()) return Later(browse, "click");
    if (patched_ || !patch->isEnabled()) return;
    patched_ = true;
    Later(patch, "click");
  }

  QTimer timer_;
  bool patched_ = false;
};

}  // namespace

class PatcherDriverPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "patcher_driver.json")

 public:
  QObject* create(const QString&, const QString&) override { return new PatcherDriver; }
};

#include "patcher_driver.moc"
