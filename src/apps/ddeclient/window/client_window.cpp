#include "apps/ddeclient/window/client_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::ddeclient {
namespace {

namespace forms = platform::forms;

constexpr int kFacePixels = 32;
constexpr std::chrono::milliseconds kWatchInterval{250};

std::chrono::milliseconds Uptime() {
  static QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return std::chrono::milliseconds(started.elapsed());
}

// A round face that smiles, or frowns.
QPixmap DrawFace(bool smiling) {
  QPixmap picture(kFacePixels, kFacePixels);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(smiling ? QColor(255, 220, 0) : QColor(150, 190, 255));
  painter.drawEllipse(QRectF(1.5, 1.5, kFacePixels - 3, kFacePixels - 3));
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(11, 12), 2, 2.5);
  painter.drawEllipse(QPointF(21, 12), 2, 2.5);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 2));
  const QRectF mouth(9, smiling ? 13 : 20, 14, 10);
  // Qt's angles are sixteenths of a degree, counter-clockwise from three o'clock.
  painter.drawArc(mouth, smiling ? 200 * 16 : 20 * 16, 140 * 16);
  return picture;
}

}  // namespace

void RegisterFaces() {
  platform::ui::RegisterControlFactory(
      kFaceClass, [](const forms::ControlTemplate& control, QWidget* parent) -> QWidget* {
        auto* label = new QLabel(parent);
        label->setPixmap(DrawFace(control.id != kFrown));
        label->setAlignment(Qt::AlignCenter);
        label->setAccessibleName(platform::ui::ToQString(FaceName(control.id)));
        return label;
      });
}

ClientWindow::ClientWindow(DataGenerator::Clock clock)
    : conversation_([] { QApplication::processEvents(QEventLoop::AllEvents); }),
      generator_(clock ? std::move(clock) : DataGenerator::Clock(Uptime)),
      presenter_(conversation_, generator_, [this](std::chrono::milliseconds interval) {
        if (interval.count() == 0) return timer_.stop();
        timer_.start(interval);
      }) {
  RegisterFaces();
  presenter_.showAbout = [this] { ShowAbout(); };
  dialog_ = std::make_unique<platform::ui::FormDialog>(ClientDialog(), form_, presenter_);
  dialog_->setWindowIcon(QIcon(DrawFace(true)));
  QObject::connect(&timer_, &QTimer::timeout, [this] { presenter_.OnTimer(kTimerId); });
  QObject::connect(&watch_, &QTimer::timeout, [this] { presenter_.CheckServer(); });
  watch_.start(kWatchInterval);
  platform::ui::RegisterForScreenshot(*dialog_, "ddeclient");
}

int ClientWindow::Run() { return dialog_->RunModal(); }
void ClientWindow::Open() { dialog_->Open(); }

void ClientWindow::ShowAbout() {
  forms::Form form;
  forms::Presenter presenter;
  platform::ui::FormDialog about(AboutDialog(), form, presenter, dialog_.get());
  platform::ui::RegisterForScreenshot(about, "ddeclient-about");
  about.RunModal();
}

}  // namespace kavolt::ddeclient
