#include "editor/ui/host_code_bar_widget.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "editor/dialogs/host_code_bar.h"
#include "platform/forms/form.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/message_boxes.h"

namespace kavolt::editor::ui {
namespace {

// Holds the bar's form and presenter as long as the bar lives.
class HostCodeBar : public QWidget, public platform::forms::FormHost {
 public:
  HostCodeBar(std::function<void()> done, std::function<void()> apply, QWidget* parent)
      : QWidget(parent), presenter_(std::move(done), std::move(apply)) {
    setObjectName(platform::ui::ControlName(kHostCodeBarId));
    panel_ = new platform::ui::FormPanel(HostCodeBarTemplate(), form_, presenter_, *this, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 0, Qt::AlignLeft);
    panel_->setFixedSize(panel_->size());
    setFixedHeight(panel_->height());
    panel_->Start();
  }

  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override {
    return platform::AskUser(caption, text, answers);
  }
  void Close(int) override {}
  void Focus(int id) override {
    if (QWidget* control = panel_->Control(id)) control->setFocus();
  }
  void Beep() override { platform::ui::Beep(); }

 private:
  platform::forms::Form form_;
  HostCodeBarPresenter presenter_;
  platform::ui::FormPanel* panel_;
};

}  // namespace

void AddHostCodeBar(QMdiSubWindow& frame, std::function<void()> done, std::function<void()> apply) {
  QWidget* panes = frame.widget();
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new HostCodeBar(std::move(done), std::move(apply), holder));
  layout->addWidget(panes, 1);
  frame.setWidget(holder);
}

}  // namespace kavolt::editor::ui
