#include "controls/ui/color_popup.h"

#include <QEnterEvent>
#include <QPainter>
#include <QWidgetAction>
#include <algorithm>

#include "controls/ui/qt_canvas.h"
#include "platform/ui/qt_text.h"

namespace kavolt::controls::ui {

using platform::ui::ToQString;

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 2 * 5;
constexpr QSize kSampleSize{32, 16};
// Where an item's text begins, after its sample, and the room after it.
constexpr int kTextLeft = 39;
constexpr int kTextMargin = 8;

// One item, drawn by its menu as the menu's owner-drawn items are.
class MenuItemWidget final : public QWidget {
 public:
  MenuItemWidget(const CKKColorMenu& menu, const CKKColorMenu::Entry& entry, QAction& action)
      : menu_(menu), entry_(entry), action_(action) {
    setObjectName(QStringLiteral("m%1").arg(entry.command));
    setMouseTracking(true);
    int width = 0;
    int height = entry.command == CKKColorMenu::kSeparator ? kSeparatorHeight : kItemHeight;
    menu.MeasureItem(entry.command, 0, width, height);
    // Wide enough for the longest text that a language gives an item.
    if (entry.data) {
      width =
          std::max(width, kTextLeft + fontMetrics().horizontalAdvance(ToQString(entry.data->text)) +
                              kTextMargin);
    }
    setMinimumSize(width, height);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    menu_.DrawItem(canvas, FromQRect(rect()), entry_, hovered_, !isEnabled(), false);
  }
  void enterEvent(QEnterEvent*) override {
    hovered_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hovered_ = false;
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (entry_.command != CKKColorMenu::kSeparator) action_.trigger();
  }

 private:
  const CKKColorMenu& menu_;
  const CKKColorMenu::Entry& entry_;
  QAction& action_;
  bool hovered_ = false;
};

QIcon SampleIcon(const CKKColorMenu& menu, const CKKColorMenu::Entry& entry,
                 const QPalette& palette) {
  QPixmap pixmap(kSampleSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QtCanvas canvas(painter, palette);
  canvas.SetPen(canvas.GetSystemColor(SystemColor::MenuText));
  DrawColorSample(canvas, entry.data->value, menu.automaticColor,
                  {0, 0, kSampleSize.width() - 1, kSampleSize.height() - 1}, nullptr);
  return QIcon(pixmap);
}

void AddEntries(QMenu& target, const CKKColorMenu& menu, std::optional<std::uint32_t>& chosen,
                QMenu& top) {
  for (const CKKColorMenu::Entry& entry : menu.entries) {
    if (entry.popup != nullptr) {
      QMenu* sub =
          target.addMenu(SampleIcon(menu, entry, target.palette()), ToQString(entry.data->text));
      sub->setObjectName(QStringLiteral("m%1").arg(entry.command));
      AddEntries(*sub, *entry.popup, chosen, top);
      continue;
    }
    auto* action = new QWidgetAction(&target);
    action->setData(entry.command);
    action->setDefaultWidget(new MenuItemWidget(menu, entry, *action));
    if (entry.command == CKKColorMenu::kSeparator) action->setEnabled(false);
    QObject::connect(action, &QAction::triggered, &top, [&chosen, &top, command = entry.command] {
      chosen = command;
      top.close();
    });
    target.addAction(action);
  }
}

}  // namespace

QMenu* BuildColorPopup(const CColorMenuController& controller, QWidget* parent,
                       std::optional<std::uint32_t>& chosen) {
  auto* popup = new QMenu(parent);
  popup->setObjectName("colorMenu");
  if (controller.MainMenu() != nullptr) AddEntries(*popup, *controller.MainMenu(), chosen, *popup);
  return popup;
}

}  // namespace kavolt::controls::ui
