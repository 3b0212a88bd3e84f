#include "editor/ui/source_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "abi/host.h"
#include "editor/commands.h"
#include "editor/debug/breakpoints.h"
#include "editor/doc/source_commands.h"
#include "editor/edit/smart_indent.h"
#include "editor/text/line_flags.h"
#include "editor/ui/cell_painting.h"
#include "editor/ui/key_translation.h"
#include "editor/ui/main_window.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr int kBlinkMs = 530;
constexpr int kWindowColourIndex = 0;  // the view's background

KeyState KeysOf(Qt::KeyboardModifiers modifiers) {
  return {.shift = (modifiers & Qt::ShiftModifier) != 0,
          .control = (modifiers & Qt::ControlModifier) != 0};
}

Point PointOf(const QPointF& point) {
  return {static_cast<int>(point.x()), static_cast<int>(point.y())};
}

// The editing rules of the file's language: smart indentation for Kavolt C and Scrivel.
std::unique_ptr<CodeEditView> MakeEngine(Surface& surface, DocKind kind) {
  switch (DescribeKind(kind).syntax) {
    case Syntax::KavoltC:
      return std::make_unique<CEditView>(surface);
    case Syntax::Scrivel:
      return std::make_unique<ScriptEditView>(surface);
    case Syntax::None:
      break;
  }
  return std::make_unique<CodeEditView>(surface);
}

}  // namespace

SourceView::SourceView(EditorDocument& document, const Scanner* scanner, PaneGroup* panes, int row,
                       int column, QWidget* parent)
    : QAbstractScrollArea(parent),
      document_(document),
      engine_(MakeEngine(*this, document.Kind())) {
  setObjectName("sourceView");
  InstallSourceViewAccessibility();
  announce_.setSingleShot(true);
  connect(&announce_, &QTimer::timeout, this, [this] { AnnounceChanges(*this, spoken_); });
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  setFrameShape(QFrame::NoFrame);
  // A bar with nothing to scroll shows disabled rather than going, so the text never jumps.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  engine_->AttachBuffer(&document_.Buffer());
  engine_->SetScanner(scanner);
  if (panes != nullptr) engine_->SetPaneGroup(panes, row, column);
  // The widest line sets the horizontal bar, which shows with the first paint. The colouring
  // states are learnt as lines are painted, from the top: a file opened at its start needs none
  // of them beyond its first page.
  engine_->GetWidestLine();
  document_.AddView(this);
  for (const ScrollBar bar : {ScrollBar::Vertical, ScrollBar::Horizontal}) {
    QScrollBar* scrollBar =
        bar == ScrollBar::Vertical ? verticalScrollBar() : horizontalScrollBar();
    connect(scrollBar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { FollowScrollBar(bar, value); });
    connect(scrollBar, &QScrollBar::actionTriggered, this,
            [this, bar](int action) { StepScrollBar(bar, action); });
  }
  blink_.setInterval(kBlinkMs);
  connect(&blink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    viewport()->update(caret_.x, caret_.y, caret_.width, caret_.height);
  });
}

SourceView::~SourceView() {
  document_.RemoveView(this);
  engine_->SetPaneGroup(nullptr, 0, 0);
  engine_->AttachBuffer(nullptr);
}

bool SourceView::RunCommand(int id) {
  if (id == kToggleBreakpointCommand) return ToggleBreakpoint();
  const bool handled = engine_->OnCommand(id);
  StateChanged();
  return handled;
}

// Scripts and Kavolt C files take breakpoints; in a script only on a line with a statement.
bool SourceView::ToggleBreakpoint() {
  const DocKind kind = document_.Kind();
  if (kind == DocKind::Text || kind == DocKind::HostCode) return false;
  const std::int32_t line = engine_->GetCaret().line;
  if (kind == DocKind::Script && !ScriptLineTakesBreakpoint(document_.Buffer().GetLine(line)))
    return true;
  engine_->ToggleBreakpoint();
  StateChanged();
  return true;
}

std::int32_t SourceView::FindFunction(std::string_view name) const {
  return FindFunctionLine(document_.Buffer(), name);
}

void SourceView::BeginPrinting(CellSize cell, ClientSize page) {
  printMetrics_ = PrintMetrics{cell, page};
  engine_->SetPrinting(true);
  engine_->SetMargin(false);
  engine_->ScrollToColumn(0);
  engine_->ResetView();
}

void SourceView::EndPrinting() {
  printMetrics_.reset();
  engine_->SetPrinting(false);
  engine_->SetMargin(true);
  engine_->ResetView();
  engine_->FontChanged();
  engine_->OnResize();
  viewport()->update();
}

CellSize SourceView::GetCellSize() {
  if (printMetrics_) return printMetrics_->cell;
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(QLatin1Char('x')), metrics.height()};
}

// While printing, the lines are laid out on the page, whatever the size of the window.
ClientSize SourceView::GetClientSize() {
  if (printMetrics_) return printMetrics_->page;
  return {viewport()->width(), viewport()->height()};
}

void SourceView::InvalidateRows(int firstRow, int lastRow) {
  const int height = engine_->LineHeight();
  const int top = firstRow * height;
  const int bottom = lastRow < 0 ? viewport()->height() : (lastRow + 1) * height;
  viewport()->update(0, top, viewport()->width(), bottom - top);
  announce_.start();
}

void SourceView::InvalidateAll() {
  if (!printMetrics_) viewport()->update();
  announce_.start();
}

void SourceView::ScrollPixels(int, int, bool) { viewport()->update(); }

void SourceView::SetCaret(const CaretShape& caret) {
  viewport()->update(caret_.x, caret_.y, caret_.width, caret_.height);
  caret_ = caret;
  caretOn_ = true;
  if (caret_.shown && hasFocus()) {
    blink_.start();
  } else {
    blink_.stop();
  }
  viewport()->update(caret_.x, caret_.y, caret_.width, caret_.height);
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  announce_.start();
}

void SourceView::SetScrollBar(ScrollBar bar, const ScrollBarState& state) {
  if (printMetrics_) return;
  QScrollBar* scrollBar = bar == ScrollBar::Vertical ? verticalScrollBar() : horizontalScrollBar();
  settingBars_ = true;
  const int page = std::max(state.page, 1);
  scrollBar->setRange(0, state.enabled ? std::max(state.maximum - page + 1, 0) : 0);
  scrollBar->setPageStep(page);
  scrollBar->setValue(state.position);
  scrollBar->setEnabled(state.enabled);
  settingBars_ = false;
}

void SourceView::FollowScrollBar(ScrollBar bar, int value) {
  if (settingBars_) return;
  if (bar == ScrollBar::Vertical) {
    engine_->OnVerticalScroll(kThumbTrack, value);
  } else {
    engine_->OnHorizontalScroll(kThumbTrack, value);
  }
}

// The arrows, the trough and the ends of a bar step as the view steps its lines and columns (a
// page keeps one line of the last); the bar's own step is replaced before it takes effect. The
// thumb is followed through the bar's value.
void SourceView::StepScrollBar(ScrollBar bar, int action) {
  struct Step {
    int action;
    ScrollCode code;
  };
  static constexpr Step kSteps[] = {
      {QAbstractSlider::SliderSingleStepSub, kLineUpCode},
      {QAbstractSlider::SliderSingleStepAdd, kLineDownCode},
      {QAbstractSlider::SliderPageStepSub, kPageUpCode},
      {QAbstractSlider::SliderPageStepAdd, kPageDownCode},
      {QAbstractSlider::SliderToMinimum, kTopCode},
      {QAbstractSlider::SliderToMaximum, kBottomCode},
  };
  const auto step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                 [action](const Step& s) { return s.action == action; });
  if (step == std::end(kSteps)) return;
  const bool vertical = bar == ScrollBar::Vertical;
  if (vertical) {
    engine_->OnVerticalScroll(step->code, 0);
  } else {
    engine_->OnHorizontalScroll(step->code, 0);
  }
  QScrollBar* scrollBar = vertical ? verticalScrollBar() : horizontalScrollBar();
  scrollBar->setSliderPosition(vertical ? engine_->FirstLine() : engine_->FirstColumn());
}

void SourceView::Beep() { platform::ui::Beep(); }

void SourceView::ShowStatus(std::string_view text) {
  if (auto* frame = dynamic_cast<MainWindow*>(window()))
    frame->SetStatusTextAbout(Document(), text);
}

bool SourceView::PutClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
  return true;
}

std::optional<std::string> SourceView::GetClipboardText() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return std::nullopt;
  return ToUtf8(text);
}

bool SourceView::HasClipboardText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasText() && !data->text().isEmpty();
}

void SourceView::StartTimer(int id, int periodMs) {
  QTimer*& timer = timers_[id];
  if (timer == nullptr) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { engine_->OnTimer(id); });
  }
  timer->start(periodMs);
}

void SourceView::StopTimer(int id) {
  if (QTimer* timer = timers_.value(id)) timer->stop();
}

void SourceView::SetCapture(bool) {}  // a pressed button keeps the mouse here by itself

void SourceView::SetCursor(CursorShape shape) {
  viewport()->setCursor(shape == CursorShape::Beam ? Qt::IBeamCursor : Qt::ArrowCursor);
}

Point SourceView::GetPointer() {
  const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
  return {point.x(), point.y()};
}

namespace {

SourceView::DragLoop& ReplacedDragLoop() {
  static SourceView::DragLoop loop;
  return loop;
}

}  // namespace

void SourceView::SetDragLoop(DragLoop loop) { ReplacedDragLoop() = std::move(loop); }

DropEffect SourceView::RunDrag(std::string_view text, bool allowMove) {
  auto* data = new QMimeData;
  data->setText(ToQString(text));
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  const Qt::DropActions actions = allowMove ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
  const DragLoop& loop = ReplacedDragLoop();
  Qt::DropAction action = Qt::IgnoreAction;
  if (loop) {
    action = loop(*drag, actions);
    drag->deleteLater();
  } else {
    action = drag->exec(actions, Qt::MoveAction);
  }
  if (action == Qt::MoveAction) return DropEffect::Move;
  return action == Qt::CopyAction ? DropEffect::Copy : DropEffect::None;
}

std::intptr_t SourceView::OnEditorRequest(std::int32_t code, std::intptr_t argument,
                                          const std::filesystem::path&) {
  switch (code) {
    case kIdleCheck:
      IdleCheck();
      return 0;
    case kSwitchColouring:
      engine_->EnableColoring(argument != 0);
      return 0;
    case kFindFunction: {
      const std::int32_t line = FindFunction(reinterpret_cast<const char*>(argument));
      return line < 0 ? -1 : line + 1;
    }
    case kQueryBreakpoints:
      return AnswerHasBreakpoints(argument);
    case kRemoveBreakpoints:
      engine_->ClearBreakpoints();
      viewport()->update();
      return 0;
    default:
      return 0;
  }
}

// With a result cell, writes there whether a line carries a breakpoint, and answers that.
std::intptr_t SourceView::AnswerHasBreakpoints(std::intptr_t cell) {
  if (cell == 0) return 0;
  const bool has = document_.Buffer().FindLineWithFlag(kBreakpoint) >= 0;
  *abi::FromWord<std::intptr_t*>(cell) = has ? 1 : 0;
  return has ? 1 : 0;
}

// The file's read-only state follows the disk without a question; a change of the text asks.
void SourceView::IdleCheck() {
  if (!document_.Views().empty() && document_.Views().front() == this) {
    document_.CheckOutsideChange();
  }
  TextBuffer& buffer = document_.Buffer();
  if (buffer.IsReadOnly() != document_.IsFileReadOnly() && !document_.PathName().empty()) {
    buffer.SetReadOnly(document_.IsFileReadOnly());
  }
  StateChanged();
}

void SourceView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, FromColourRef(engine_->GetColor(kWindowColourIndex)));
  const int height = std::max(engine_->LineHeight(), 1);
  const DisplayList list = engine_->Paint(area.top() / height, area.bottom() / height);
  for (const DisplayRow& row : list.rows) PaintRow(painter, row, list.marginWidth);
  if (caret_.shown && caretOn_ && hasFocus()) {
    painter.fillRect(caret_.x, caret_.y, caret_.width, caret_.height,
                     caret_.grey ? Qt::gray : Qt::black);
  }
}

void SourceView::PaintRow(QPainter& painter, const DisplayRow& row, int marginWidth) {
  for (const Fill& fill : row.fills) {
    painter.fillRect(fill.x, row.top, fill.width, row.height, FromColourRef(fill.colour));
  }
  painter.save();
  painter.setClipRect(marginWidth, row.top, viewport()->width() - marginWidth, row.height);
  const int baseline = row.top + QFontMetrics(font()).ascent();
  const int cell = engine_->CharWidth();
  for (const TextRun& run : row.runs) {
    painter.fillRect(run.x, row.top, run.cells * cell, row.height, FromColourRef(run.background));
    QFont face = font();
    face.setBold(run.bold);
    face.setItalic(run.italic);
    painter.setFont(face);
    painter.setPen(FromColourRef(run.colour));
    DrawRunCells(painter, run, baseline, cell);
  }
  painter.restore();
  for (int image : row.marginImages)
    PaintMarginImage(painter, image, row.marginImageX, row.marginImageY);
}

// The margin's pictures, drawn here at the marker size: 0 the execution point, 1 a breakpoint,
// 2 the go-to-line mark, 3 to 12 the numbered bookmarks 1 to 9 and 0, 13 an unnamed bookmark,
// 14 the second mark.
void SourceView::PaintMarginImage(QPainter& painter, int image, int x, int y) {
  constexpr int kSize = TextViewCore::kMarkerImageSize;
  const QRectF box(x + 1, y + 1, kSize - 3, kSize - 3);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (image == 0) {
    QPainterPath arrow;
    arrow.moveTo(box.left(), box.top() + 4);
    arrow.lineTo(box.center().x(), box.top() + 4);
    arrow.lineTo(box.center().x(), box.top());
    arrow.lineTo(box.right(), box.center().y());
    arrow.lineTo(box.center().x(), box.bottom());
    arrow.lineTo(box.center().x(), box.bottom() - 4);
    arrow.lineTo(box.left(), box.bottom() - 4);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(255, 220, 0));
    painter.strokePath(arrow, QPen(Qt::black));
  } else if (image == 1 || image == 14) {
    painter.setPen(QPen(QColor(128, 0, 0)));
    painter.setBrush(image == 1 ? QBrush(QColor(200, 0, 0)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(box);
  } else if (image == 2) {
    QPainterPath triangle;
    triangle.moveTo(box.left() + 2, box.top() + 2);
    triangle.lineTo(box.right(), box.center().y());
    triangle.lineTo(box.left() + 2, box.bottom() - 2);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0, 90, 200));
  } else {
    painter.setPen(QPen(QColor(0, 80, 120)));
    painter.setBrush(QColor(120, 210, 230));
    painter.drawRoundedRect(box, 3, 3);
    if (image >= 3 && image <= 12) {
      QFont small = font();
      small.setPixelSize(kSize - 5);
      small.setBold(true);
      painter.setFont(small);
      painter.setPen(Qt::black);
      painter.drawText(box, Qt::AlignCenter, QString::number((image - 2) % 10));
    }
  }
  painter.restore();
}

void SourceView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  engine_->OnResize();
}

void SourceView::keyPressEvent(QKeyEvent* event) {
  const std::optional<KeyChord> chord = ChordOf(*event);
  if (chord && engine_->OnKey(*chord)) {
    StateChanged();
    return;
  }
  const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (!control && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    Type(event->text());
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void SourceView::StateChanged() {
  if (onStateChanged_) onStateChanged_();
}

void SourceView::Type(const QString& text) {
  for (const char32_t character : text.toUcs4()) engine_->OnCharacter(character);
  StateChanged();
}

void SourceView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) Type(event->commitString());
  event->accept();
}

QVariant SourceView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle) {
    return QRect(viewport()->mapTo(this, QPoint(caret_.x, caret_.y)),
                 QSize(caret_.width, caret_.height));
  }
  if (query == Qt::ImEnabled) return true;
  return QAbstractScrollArea::inputMethodQuery(query);
}

void SourceView::mousePressEvent(QMouseEvent* event) {
  const Point point = PointOf(event->position());
  if (event->button() == Qt::LeftButton)
    engine_->OnLeftButtonDown(point, KeysOf(event->modifiers()));
  if (event->button() == Qt::RightButton) engine_->OnRightButtonDown(point);
  StateChanged();
}

void SourceView::mouseMoveEvent(QMouseEvent* event) {
  const Point point = PointOf(event->position());
  engine_->OnMouseMove(point);
  SetCursor(engine_->CursorAt(point));
}

void SourceView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) engine_->OnLeftButtonUp(PointOf(event->position()));
  StateChanged();
}

void SourceView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) engine_->OnDoubleClick(PointOf(event->position()));
  StateChanged();
}

void SourceView::wheelEvent(QWheelEvent* event) {
  engine_->OnWheel(event->angleDelta().y());
  event->accept();
}

void SourceView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  engine_->OnFocus(true);
}

void SourceView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  engine_->OnFocus(false);
  blink_.stop();
  viewport()->update();
}

namespace {

Qt::DropAction ToAction(DropEffect effect) {
  if (effect == DropEffect::Move) return Qt::MoveAction;
  return effect == DropEffect::Copy ? Qt::CopyAction : Qt::IgnoreAction;
}

}  // namespace

void SourceView::dragEnterEvent(QDragEnterEvent* event) {
  const DropEffect effect = engine_->OnDragEnter(
      PointOf(event->position()), event->mimeData()->hasText(), KeysOf(event->modifiers()));
  event->setDropAction(ToAction(effect));
  event->setAccepted(effect != DropEffect::None);
}

void SourceView::dragMoveEvent(QDragMoveEvent* event) {
  const DropEffect effect = engine_->OnDragOver(
      PointOf(event->position()), event->mimeData()->hasText(), KeysOf(event->modifiers()));
  event->setDropAction(ToAction(effect));
  event->setAccepted(effect != DropEffect::None);
}

void SourceView::dragLeaveEvent(QDragLeaveEvent*) { engine_->OnDragLeave(); }

void SourceView::dropEvent(QDropEvent* event) {
  std::optional<DropText> text;
  if (event->mimeData()->hasText()) {
    const bool ours = dynamic_cast<SourceView*>(event->source()) != nullptr;
    text = DropText{ToUtf8(event->mimeData()->text()), ours};
  }
  const DropEffect effect =
      engine_->OnDrop(PointOf(event->position()), text, KeysOf(event->modifiers()));
  event->setDropAction(ToAction(effect));
  event->setAccepted(effect != DropEffect::None);
  StateChanged();
}

}  // namespace kavolt::editor::ui
