#include "editor/ui/customize_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "editor/frame/frame_layout.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace forms = platform::forms;

constexpr int kButtonRightGap = 10;  // the close button's right edge from the sheet's

QToolBar* BarOf(QMainWindow& window, const ToolBarInfo& info) {
  return window.findChild<QToolBar*>(QString("toolBar%1").arg(info.resource));
}

std::string CommandText(const platform::ui::CommandActions& commands, int id) {
  QAction* action = commands.Find(id);
  if (action == nullptr) return std::to_string(id);
  return ToUtf8(action->text().remove('&'));
}

}  // namespace

void RunCustomizeSheet(QMainWindow& window, const platform::ui::CommandActions& commands) {
  std::vector<ShownToolBar> shown;
  std::vector<ToolBarEntry> entries;
  std::vector<QToolBar*> bars;
  for (const ToolBarInfo& info : ToolBars()) {
    QToolBar* bar = BarOf(window, info);
    if (bar == nullptr) continue;
    bars.push_back(bar);
    shown.push_back({std::string(info.title), bar->isVisible()});
    ToolBarEntry entry{std::string(info.title), {}};
    for (int id : info.commands) {
      if (id != 0) entry.commands.push_back(id);
    }
    entries.push_back(std::move(entry));
  }
  CustomizeSheet sheet(
      std::move(shown),
      [&bars](int index, bool visible) {
        bars[static_cast<std::size_t>(index)]->setVisible(visible);
      },
      std::move(entries), [&commands](int id) { return CommandText(commands, id); }, &window);
  sheet.RunModal();
}

CustomizeSheet::CustomizeSheet(std::vector<ShownToolBar> bars, ToolBarsPresenter::ShowBar show,
                               std::vector<ToolBarEntry> entries,
                               CommandsPresenter::CommandText text, QWidget* parent)
    : QDialog(parent),
      barsPresenter_(std::move(bars), std::move(show)),
      commandsPresenter_(std::move(entries), std::move(text)) {
  setObjectName("customizeSheet");
  setWindowTitle(ToQString(kCustomizeTitle));
  setContextMenuPolicy(Qt::PreventContextMenu);
  pages_ = new QTabWidget(this);
  barsPage_ = new platform::ui::FormPanel(ToolBarsPageTemplate(), barsForm_, barsPresenter_, *this);
  commandsPage_ =
      new platform::ui::FormPanel(CommandsPageTemplate(), commandsForm_, commandsPresenter_, *this);
  for (QWidget* page : std::initializer_list<QWidget*>{barsPage_, commandsPage_}) {
    page->setMinimumSize(page->size());
  }
  pages_->addTab(barsPage_, ToQString(ToolBarsPageTemplate().caption));
  pages_->addTab(commandsPage_, ToQString(CommandsPageTemplate().caption));

  auto* close = new QPushButton(ToQString(kCustomizeCloseText), this);
  close->setObjectName(platform::ui::ControlName(forms::kOk));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, [this] { Close(forms::kOk); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  QMargins margins = layout->contentsMargins();
  margins.setRight(kButtonRightGap);
  layout->setContentsMargins(margins);
}

int CustomizeSheet::RunModal() {
  barsPage_->Start();
  commandsPage_->Start();
  const int result = exec();
  barsPage_->Stop();
  commandsPage_->Stop();
  return result;
}

void CustomizeSheet::ShowStatus(std::string_view) {}

std::optional<int> CustomizeSheet::Ask(std::string_view caption, std::string_view text,
                                       std::span<const std::string_view> answers) {
  return platform::AskUser(caption, text, answers);
}

void CustomizeSheet::Close(int result) { done(result); }

void CustomizeSheet::Focus(int id) {
  for (platform::ui::FormPanel* page : {barsPage_, commandsPage_}) {
    if (QWidget* control = page->Control(id)) {
      pages_->setCurrentWidget(page);
      control->setFocus();
    }
  }
}

void CustomizeSheet::Beep() { platform::ui::Beep(); }

}  // namespace kavolt::editor::ui
