#include "editor/ui/popup_list.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "editor/dialogs/popup_geometry.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace {

constexpr int kTipFontPixels = 9;
constexpr int kTipPaddingX = 8;
constexpr int kTipPaddingY = 4;
constexpr int kPopupHeight = 120;
// Each entry starts with a word mark 15 pixels wide; its text stands 17 pixels from the left.
constexpr int kMarkWidth = 15;
constexpr int kTextIndent = 17;

QSize DesktopSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

// Paints an entry as its mark at the top left and its text after it, in the selection's colours
// when selected.
class EntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    PaintMark(*painter, option.rect.topLeft(), option.fontMetrics.height());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const QRect text = option.rect.adjusted(kTextIndent, 0, 0, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if ((option.state & QStyle::State_HasFocus) != 0) {
      painter->setPen(QPen(palette.text().color(), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    return {kTextIndent + option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height()};
  }

 private:
  // A small blue diamond, the mark of a word to choose.
  static void PaintMark(QPainter& painter, QPoint topLeft, int height) {
    const int size = std::min(kMarkWidth, height) - 4;
    const QPointF centre(topLeft.x() + kMarkWidth / 2.0, topLeft.y() + height / 2.0);
    const double half = size / 2.0;
    const QPolygonF diamond(
        {QPointF(centre.x(), centre.y() - half), QPointF(centre.x() + half, centre.y()),
         QPointF(centre.x(), centre.y() + half), QPointF(centre.x() - half, centre.y())});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 60, 140));
    painter.setBrush(QColor(70, 140, 220));
    painter.drawPolygon(diamond);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }
};

}  // namespace

TipWindow::TipWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName("tipWindow");
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void TipWindow::ShowText(const QString& text, QPoint point, int listWidth, const QFont& listFont) {
  text_ = text;
  font_ = listFont;
  font_.setPixelSize(kTipFontPixels);
  const QFontMetrics metrics(font_);
  const QSize size(metrics.horizontalAdvance(text) + kTipPaddingX, metrics.height() + kTipPaddingY);
  const ScreenPoint place = PlaceTip({point.x(), point.y()}, {size.width(), size.height()},
                                     listWidth, DesktopSize().width());
  setGeometry(place.x, place.y, size.width(), size.height());
  show();
  raise();
  repaint();
}

void TipWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setFont(font_);
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

PopupList::PopupList(QPoint anchor, int lineHeight, std::vector<std::string> words, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint),
      anchor_(anchor),
      lineHeight_(lineHeight) {
  setObjectName("popupList");
  list_ = new QListWidget(this);
  list_->setObjectName("c3025");
  list_->setItemDelegate(new EntryDelegate(list_));
  // The list never scrolls sideways: the tip shows an entry that its width cuts.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int needed = kPopupMinimumWidth;
  for (const std::string& word : words) {
    const QString text = ToQString(word);
    list_->addItem(text);
    needed =
        std::max(needed, list_->fontMetrics().horizontalAdvance(text) + list_->frameWidth() * 2);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(std::max(needed, kPopupMinimumWidth), kPopupHeight);
  tip_ = new TipWindow(this);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { tracking_ = true; });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
  list_->installEventFilter(this);
  timer_.setInterval(kTipTimerMs);
  connect(&timer_, &QTimer::timeout, this, &PopupList::FollowSelection);
}

void PopupList::showEvent(QShowEvent* event) {
  const QSize desktop = DesktopSize();
  const ScreenPoint place = PlacePopup({anchor_.x(), anchor_.y()}, {width(), height()},
                                       {desktop.width(), desktop.height()}, lineHeight_);
  move(place.x, place.y);
  if (list_->count() > 0) list_->setCurrentRow(0);
  tracking_ = true;
  timer_.start();
  QDialog::showEvent(event);
  list_->setFocus();
}

void PopupList::FollowSelection() {
  const int row = list_->currentRow();
  if (row < 0) return;
  const int top = list_->indexAt(QPoint(0, 0)).row();
  const int entryHeight = std::max(list_->sizeHintForRow(0), 1);
  if (!tracking_ ||
      !IsEntryShown(row, std::max(top, 0), list_->viewport()->height(), entryHeight) ||
      list_->visualItemRect(list_->item(row)).bottom() > list_->viewport()->height()) {
    tip_->hide();
    return;
  }
  const QRect entry = list_->visualItemRect(list_->item(row));
  const QPoint edge = list_->viewport()->mapToGlobal(QPoint(list_->width(), entry.top()));
  tip_->ShowText(list_->item(row)->text(), edge, width(), list_->font());
}

void PopupList::Choose() {
  if (list_->currentItem() != nullptr) chosen_ = ToUtf8(list_->currentItem()->text());
  timer_.stop();
  tip_->hide();
  accept();
}

bool PopupList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Choose();
      return true;
    }
  }
  if (watched == list_ && event->type() == QEvent::FocusOut) {
    tracking_ = false;
    timer_.stop();
    tip_->hide();
    reject();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kavolt::editor::ui
