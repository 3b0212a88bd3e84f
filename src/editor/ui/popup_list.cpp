#include "editor/ui/popup_list.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/dialogs/popup_geometry.h"

namespace kavolt::editor::ui {
namespace {

constexpr int kTipFontPixels = 9;
constexpr int kTipPaddingX = 8;
constexpr int kTipPaddingY = 4;
constexpr int kPopupHeight = 120;

QSize DesktopSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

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
  int needed = kPopupMinimumWidth;
  for (const std::string& word : words) {
    const QString text = QString::fromStdString(word);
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
  if (list_->currentItem() != nullptr) chosen_ = list_->currentItem()->text().toStdString();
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
