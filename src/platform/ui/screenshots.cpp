#include "platform/ui/screenshots.h"

#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <map>

#include "platform/ui/qt_text.h"

namespace kavolt::platform::ui {
namespace {

constexpr const char* kFolderVariable = "KAVOLT_SCREENSHOTS";

// Letters, digits, '-' and '_' are kept; every other run of characters becomes one '_'.
QString FileStem(std::string_view name) {
  QString stem;
  for (QChar c : ToQString(name)) {
    const bool kept = c.isLetterOrNumber() || c == u'-' || c == u'_';
    if (kept) {
      stem += c;
    } else if (!stem.endsWith(u'_')) {
      stem += u'_';
    }
  }
  return stem.isEmpty() ? QStringLiteral("window") : stem;
}

QString FreePath(const QDir& folder, const QString& stem) {
  static std::map<QString, int> taken;
  const int count = ++taken[folder.filePath(stem)];
  const QString file = count == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(count);
  return folder.filePath(file + QStringLiteral(".png"));
}

class ShowWatcher : public QObject {
 public:
  ShowWatcher(QWidget& widget, std::string_view name) : QObject(&widget), name_(name) {
    widget.installEventFilter(this);
  }

  // Sent once the widget has shown and laid itself out.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent)
      SaveScreenshot(*static_cast<QWidget*>(watched), name_);
    return false;
  }

 private:
  std::string name_;
};

}  // namespace

bool ScreenshotsWanted() {
  const char* folder = std::getenv(kFolderVariable);
  return folder != nullptr && *folder != '\0';
}

QString SaveScreenshot(QWidget& widget, std::string_view name) {
  if (!ScreenshotsWanted()) return {};
  const QDir folder(QString::fromLocal8Bit(std::getenv(kFolderVariable)));
  if (!folder.mkpath(QStringLiteral("."))) return {};
  const QString path = FreePath(folder, FileStem(name));
  return widget.grab().save(path) ? path : QString();
}

void RegisterForScreenshot(QWidget& widget, std::string_view name) {
  if (ScreenshotsWanted()) new ShowWatcher(widget, name);
}

}  // namespace kavolt::platform::ui
