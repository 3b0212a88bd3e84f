#include "apps/ddesample/window/sample_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/messages.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::ddesample {
namespace {

constexpr int kStepNumberPoints = 12;

bool IsStepNumber(int id) { return id >= Label5 && id <= Label3; }
bool IsButton(int id) {
  return id == Command1 || id == GetDocName || id == Command2 || id == Integrate || id == Command4;
}
bool IsTextBox(int id) { return id == KavoltCommandLine || id == Shutdown || id == PokeLabel; }
bool IsWrapped(int id) { return id == KrgDocName || id == ScrivelCommand; }

QRect Pixels(TwipRect twips) {
  return {twips.left / kTwipsPerPixel, twips.top / kTwipsPerPixel, twips.width / kTwipsPerPixel,
          twips.height / kTwipsPerPixel};
}

}  // namespace

SampleWindow::SampleWindow(QWidget* parent)
    : QWidget(parent),
      steps_(
          form_, [] { QApplication::processEvents(QEventLoop::AllEvents); },
          [](std::string_view why) { platform::AskUser("Kavolt DDE", why, {}); },
          [this](int interval) {
            if (interval == 0) return timer_.stop();
            timer_.start(interval);
          }) {
  setWindowTitle(platform::ui::ToQString(kCaption));
  setFixedSize(Pixels(kFormSize).size());
  QFont font = this->font();
  font.setFamily(QStringLiteral("MS Sans Serif"));
  setFont(font);
  Build();
  form_.Watch([this](int id, platform::forms::Field field) { Show(id, field); });
  steps_.OnInit();
  for (const ControlPlace& control : FormControls()) {
    Show(control.id, platform::forms::Field::Text);
    Show(control.id, platform::forms::Field::Visible);
  }
  connect(&timer_, &QTimer::timeout, this, [this] { steps_.OnTimer(); });
  platform::ui::RegisterForScreenshot(*this, "ddesample");
}

void SampleWindow::Build() {
  for (const ControlPlace& control : FormControls()) {
    QWidget* widget = nullptr;
    const int id = control.id;
    if (IsButton(id)) {
      auto* button = new QPushButton(this);
      connect(button, &QPushButton::clicked, this,
              [this, id] { steps_.OnClick(ddesample::Control(id)); });
      widget = button;
    } else if (IsTextBox(id)) {
      auto* edit = new QLineEdit(this);
      connect(edit, &QLineEdit::textEdited, this,
              [this, id](const QString& text) { form_.SetText(id, text.toStdString()); });
      edit->setAccessibleName(QStringLiteral("c%1").arg(id));  // a text box has no text of its own
      widget = edit;
    } else {
      auto* label = new QLabel(this);
      label->setWordWrap(IsWrapped(id));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      if (IsStepNumber(id)) {
        QFont bold = label->font();
        bold.setBold(true);
        bold.setPointSize(kStepNumberPoints);
        label->setFont(bold);
        label->setStyleSheet(QStringLiteral("color: red"));
      }
      widget = label;
    }
    widget->setObjectName(platform::ui::ToQString(control.name));
    widget->setGeometry(Pixels(control.place));
    controls_[id] = widget;
  }
}

void SampleWindow::Show(int id, platform::forms::Field field) {
  const auto found = controls_.find(id);
  if (found == controls_.end()) return;
  QWidget* widget = found->second;
  if (field == platform::forms::Field::Visible) return widget->setVisible(form_.Visible(id));
  if (field != platform::forms::Field::Text) return;
  const QString text = QString::fromStdString(form_.Text(id));
  if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
}

}  // namespace kavolt::ddesample
