#include "wizard/ui/step_panels.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

#include "platform/messages.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"
#include "wizard/steps/list_step.h"

namespace kavolt::wizard::ui {
namespace {

using platform::ui::ToQString;

// The rows of a list page in its report: one column per field, the columns sharing the width.
void ShowRows(QTreeWidget& list, const ListPage& page, const platform::forms::Form& form) {
  const QSignalBlocker quiet(list);
  list.clear();
  for (const ListRow& row : page.Rows()) {
    list.addTopLevelItem(new QTreeWidgetItem(
        {ToQString(row.caption), ToQString(row.idName), ToQString(row.scriptName)}));
  }
  const int selected = form.Selection(ListPage::kList);
  if (selected >= 0 && selected < list.topLevelItemCount()) {
    list.setCurrentItem(list.topLevelItem(selected));
  }
}

// Each column starts as wide as the list divided by the number of columns; a person can widen
// one whose texts are cut.
void ShareWidth(QTreeWidget& list) {
  const int columns = list.columnCount();
  for (int column = 0; column < columns; ++column) {
    list.header()->resizeSection(column, list.contentsRect().width() / columns);
  }
}

void ConnectReport(platform::ui::FormPanel& panel, ListPage& page, platform::forms::Form& form) {
  auto* list = qobject_cast<QTreeWidget*>(panel.Control(ListPage::kList));
  if (list == nullptr) return;
  ShareWidth(*list);
  QPointer<QTreeWidget> alive(list);
  page.WatchRows([alive, &page, &form] {
    if (alive) ShowRows(*alive, page, form);
  });
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, &panel, [list, &panel, &form] {
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    form.Select(ListPage::kList, chosen.isEmpty() ? -1 : list->indexOfTopLevelItem(chosen[0]));
    panel.Command(ListPage::kList, platform::forms::Notification::SelectionChanged);
  });
}

}  // namespace

// What the pages ask of their host: messages go to the process's messenger, focus to the control.
class StepPanels::Host : public platform::forms::FormHost {
 public:
  explicit Host(StepPanels& panels) : panels_(panels) {}

  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override {
    return platform::AskUser(caption, text, answers);
  }
  void Close(int) override {}
  void Focus(int id) override {
    for (const auto& [step, panel] : panels_.panels_) {
      if (QWidget* control = panel->Control(id); control && panel->isVisible()) {
        control->setFocus();
      }
    }
  }
  void Beep() override { platform::ui::Beep(); }

 private:
  StepPanels& panels_;
};

StepPanels::StepPanels(StepPages& pages) : pages_(pages) {}

StepPanels::~StepPanels() {
  for (const auto& [step, panel] : panels_) delete panel;
}

QWidget* StepPanels::Panel(StepId id, QWidget* parent) {
  if (const auto found = panels_.find(id); found != panels_.end()) {
    if (found->second->parentWidget() != parent) found->second->setParent(parent);
    return found->second;
  }
  StepPage* page = pages_.Find(id);
  platform::forms::Form* form = pages_.FormOf(id);
  if (page == nullptr || form == nullptr) return nullptr;
  if (!host_) host_ = std::make_unique<Host>(*this);
  auto* panel = new platform::ui::FormPanel(page->Template(), *form, *page, *host_, parent);
  panel->setObjectName(QString("step%1").arg(static_cast<int>(id)));
  if (auto* list = dynamic_cast<ListPage*>(page)) ConnectReport(*panel, *list, *form);
  panels_.emplace(id, panel);
  panel->Start();
  return panel;
}

void StepPanels::Show(StepId id) {
  if (StepPage* page = pages_.Find(id); page && panels_.contains(id)) page->OnShow();
}

void StepPanels::Leave(StepId id) {
  if (const auto found = panels_.find(id); found != panels_.end()) found->second->Leave();
}

ReportListKind::ReportListKind() {
  platform::ui::RegisterControlFactory(
      kReportListClass, [](const platform::forms::ControlTemplate&, QWidget* parent) {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        QStringList titles;
        for (std::string_view title : ListStep::Columns()) titles << ToQString(title);
        list->setHeaderLabels(titles);
        list->header()->setDefaultAlignment(Qt::AlignLeft);
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(QHeaderView::Interactive);
        return list;
      });
}

ReportListKind::~ReportListKind() {
  platform::ui::RegisterControlFactory(kReportListClass, nullptr);
}

}  // namespace kavolt::wizard::ui
