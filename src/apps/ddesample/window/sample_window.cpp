#include "apps/ddesample/window/sample_window.h"

#include <QApplication>
#include <QLabel>

#include "platform/messages.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::ddesample {

void RegisterStepNumbers() {
  platform::ui::RegisterControlFactory(
      kStepNumberClass,
      [](const platform::forms::ControlTemplate& control, QWidget* parent) -> QWidget* {
        auto* label = new QLabel(platform::ui::ToQString(control.text), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAccessibleName(platform::ui::ToQString(StepName(control.text)));
        QFont bold = label->font();
        bold.setBold(true);
        bold.setPointSize(kStepNumberPoints);
        label->setFont(bold);
        QPalette red = label->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(red);
        return label;
      });
}

SampleWindow::SampleWindow()
    : steps_([] { QApplication::processEvents(QEventLoop::AllEvents); },
             [](std::string_view why) { platform::AskUser(kCaption, why, {}); },
             [this](int interval) {
               if (interval == 0) return timer_.stop();
               timer_.start(interval);
             }) {
  RegisterStepNumbers();
  dialog_ = std::make_unique<platform::ui::FormDialog>(SampleTemplate(), form_, steps_);
  QObject::connect(&timer_, &QTimer::timeout, [this] { steps_.OnTimer(); });
  platform::ui::RegisterForScreenshot(*dialog_, "ddesample");
}

int SampleWindow::Run() { return dialog_->RunModal(); }
void SampleWindow::Open() { dialog_->Open(); }

}  // namespace kavolt::ddesample
