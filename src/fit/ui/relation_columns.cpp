#include "fit/ui/relation_columns.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "fit/pages/dataset_page.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"

namespace kavolt::fit::ui {
namespace {

constexpr char kKindText[] = "Indep";
constexpr char kMissingHeading[] = "Datasets";
constexpr int kNamePart = 0;
constexpr int kDatasetPart = 2;

// The tab stops that the list's lines need in its font. The dataset column is as wide as its
// heading at least, so that the range heading does not run into it.
RelationTabs MeasureTabs(const QListWidget& list) {
  const QFontMetrics metrics(list.font());
  int widestName = 0;
  int widestDataset = metrics.horizontalAdvance(kMissingHeading);
  for (int i = 0; i < list.count(); ++i) {
    const QStringList parts = list.item(i)->text().split('\t');
    widestName = std::max(widestName, metrics.horizontalAdvance(parts.value(kNamePart)));
    QString dataset = parts.value(kDatasetPart).left(kRelationDatasetWidth);
    if (dataset == platform::ui::ToQString(kMissingDataset)) dataset = kMissingHeading;
    widestDataset = std::max(widestDataset, metrics.horizontalAdvance(dataset));
  }
  return ComputeRelationTabs(widestName, metrics.horizontalAdvance(kKindText), widestDataset);
}

class RelationDelegate : public QStyledItemDelegate {
 public:
  RelationDelegate(QListWidget& list, std::shared_ptr<RelationTabs> tabs)
      : QStyledItemDelegate(&list), tabs_(std::move(tabs)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QStringList parts = item.text.split('\t');
    item.text.clear();
    const QWidget* widget = item.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (item.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int stops[] = {0, tabs_->kind, tabs_->dataset, tabs_->range};
    for (qsizetype i = 0; i < parts.size(); ++i) {
      const int stop = stops[std::min<qsizetype>(i, std::size(stops) - 1)];
      const int next = i + 1 < static_cast<qsizetype>(std::size(stops)) && i + 1 < parts.size()
                           ? stops[i + 1]
                           : area.width();
      const QRect cell(area.left() + stop, area.top(), std::max(0, next - stop), area.height());
      painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
    }
    painter->restore();
  }

 private:
  std::shared_ptr<RelationTabs> tabs_;
};

// Where the list's text starts, from the page's left edge.
int TextLeft(const QListWidget& list) {
  return list.x() + list.frameWidth() +
         list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

}  // namespace

void ArrangeRelationColumns(platform::ui::FormPanel& page) {
  auto* list = qobject_cast<QListWidget*>(page.Control(kRelationList));
  if (list == nullptr) return;
  auto tabs = std::make_shared<RelationTabs>();
  list->setItemDelegate(new RelationDelegate(*list, tabs));
  const auto arrange = [list, tabs, &page] {
    *tabs = MeasureTabs(*list);
    const int left = TextLeft(*list);
    if (QWidget* heading = page.Control(kDatasetsHeading))
      heading->move(left + tabs->dataset, heading->y());
    if (QWidget* heading = page.Control(kRangeHeading))
      heading->move(left + tabs->range, heading->y());
    list->viewport()->update();
  };
  arrange();
  // The lines change while the list is built and while it goes, so the columns follow once the
  // change is over, and never after the list is gone.
  const auto later = [list, arrange] { QTimer::singleShot(0, list, arrange); };
  QAbstractItemModel* model = list->model();
  QObject::connect(model, &QAbstractItemModel::rowsInserted, list, later);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, later);
  QObject::connect(model, &QAbstractItemModel::modelReset, list, later);
  QObject::connect(model, &QAbstractItemModel::dataChanged, list, later);
}

}  // namespace kavolt::fit::ui
