#include "core/ui/command_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/core.h"
#include "core/editor/debug_state.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/progress.h"
#include "platform/files.h"
#include "platform/ui/escape_watch.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace {

// While a statement runs, the interpreter asks before each step whether to stop. Only every so
// many asks read the clock, and the windows take their input and paint when enough time has gone
// by, so that a key is seen within a tenth of a second and the windows paint four times as often.
// A conversation with another program waits until the run has ended: its commands must not run
// in the middle of a statement. What is typed meanwhile is kept for when it has ended.
constexpr unsigned kChecksPerClockRead = 32;
constexpr auto kInputInterval = std::chrono::milliseconds(40);

struct RunWatch {
  explicit RunWatch(const platform::ui::KeyHold& hold)
      : keys(kInputInterval, QEventLoop::ExcludeSocketNotifiers, &hold) {}
  platform::ui::EscapeWatch keys;
  coreutil::StopCheckPump outer;
  std::function<void()> beforeLook;  // shows what the run has printed so far
};

RunWatch* runWatch = nullptr;

void WatchRun() {
  if (runWatch->keys.Due()) runWatch->beforeLook();
  if (runWatch->keys.Pressed()) coreutil::SetStopRequested(true);
}

}  // namespace

CommandWindow::CommandWindow(Core& core, std::ostringstream& log, QWidget* parent)
    : QWidget(parent),
      core_(core),
      log_(log),
      results_(new QPlainTextEdit(this)),
      input_(new QLineEdit(this)),
      // A run paused in the code editor takes statements at once, to look at its values.
      typedAhead_([&core] { return core.Debugging().IsPaused(); }) {
  results_->setObjectName("results");
  results_->setAccessibleName(QStringLiteral("Results"));
  results_->setReadOnly(true);
  results_->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
  input_->setObjectName("command");
  input_->setAccessibleName(QStringLiteral("Statement"));
  input_->setFont(results_->font());
  input_->setPlaceholderText(tr("Type a statement and press Enter"));
  // A pasted statement, or many lines of them, runs whole: the line cuts nothing.
  platform::ui::HoldAnyLength(*input_);
  input_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(results_, 1);
  layout->addWidget(input_);
  connect(input_, &QLineEdit::returnPressed, this, [this] { RunTyped(); });
}

void CommandWindow::RunTyped() {
  const std::string statement = ToUtf8(input_->text());
  if (platform::Trim(statement).empty()) return;
  history_.push_back(statement);
  recalled_ = history_.size();
  input_->clear();
  Append(">" + statement + "\n");
  Run(statement, "command");
  KeepFocus();
}

// A statement that opens a window must not hand it the keys: what is typed next is the next
// statement, not a value for the new window's first cell. A new window may take the focus once it
// is shown, after this turn of the event loop or when the window manager activates it, so until
// the person next presses a key or a button anywhere, the focus that leaves comes back here.
void CommandWindow::KeepFocus() {
  input_->setFocus(Qt::OtherFocusReason);
  if (std::exchange(keepingFocus_, true)) return;
  qApp->installEventFilter(this);
}

// The person's next press ends the keeping, whatever it is aimed at.
void CommandWindow::GuardFocus(QObject* watched, const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
      keepingFocus_ = false;
      qApp->removeEventFilter(this);
      return;
    case QEvent::FocusIn:
      if (watched != input_ && watched->isWidgetType()) input_->setFocus(Qt::OtherFocusReason);
      return;
    default:
      return;
  }
}

void CommandWindow::FocusStatement() {
  if (QWidget* dock = parentWidget(); dock != nullptr && !dock->isVisible()) dock->show();
  input_->setFocus(Qt::ShortcutFocusReason);
}

// The outermost run watches for the stop keys, says that it runs and shows what it prints as it
// goes; a run within it (a menu's command that a statement's window gives) is watched by it.
void CommandWindow::RunWatched(std::string_view script, std::string name) {
  if (running_) return core_.Script().RunNamed(script, std::move(name));
  struct Watching {
    CommandWindow& window;
    RunWatch watch;
    explicit Watching(CommandWindow& owner) : window(owner), watch(owner.typedAhead_) {
      window.running_ = true;
      window.typedAhead_.RunBegins();
      coreutil::SetStopRequested(false);
      if (window.runShown_) window.runShown_(true);
      watch.beforeLook = [this] { window.TakeResults(); };
      runWatch = &watch;
      watch.outer = coreutil::SetStopCheckPump(
          {.take = WatchRun, .every = kChecksPerClockRead, .first = kChecksPerClockRead});
    }
    ~Watching() {
      coreutil::SetStopCheckPump(watch.outer);
      runWatch = nullptr;
      window.running_ = false;
      window.typedAhead_.RunEnds();
      if (window.runShown_) window.runShown_(false);
    }
  } const watching(*this);
  core_.Script().RunNamed(script, std::move(name));
}

bool CommandWindow::Run(std::string_view script, std::string name) {
  bool succeeded = true;
  try {
    RunWatched(script, std::move(name));
  } catch (const ScriptError& error) {
    TakeResults();
    Append(error.Describe() + "\n");
    succeeded = false;
  } catch (const std::exception& error) {
    TakeResults();
    Append(std::string(error.what()) + "\n");
    succeeded = false;
  }
  TakeResults();
  if (!running_) coreutil::SetStopRequested(false);
  if (afterRun_) afterRun_();
  return succeeded;
}

bool CommandWindow::RunFile(const std::string& path) {
  const auto text = platform::ReadFile(path);
  if (!text) {
    Append("cannot open " + path + ": " + platform::LastSystemError() + "\n");
    return false;
  }
  return Run(*text, path);
}

QString CommandWindow::Log() const { return results_->toPlainText(); }

void CommandWindow::TakeResults() {
  core_.FlushLog();
  Append(log_.str());
  log_.str({});
}

void CommandWindow::Append(std::string_view text) {
  if (text.empty()) return;
  results_->moveCursor(QTextCursor::End);
  results_->insertPlainText(ToQString(text));
  results_->verticalScrollBar()->setValue(results_->verticalScrollBar()->maximum());
}

void CommandWindow::Recall(int step) {
  if (history_.empty()) return;
  const auto last = static_cast<long>(history_.size());
  const long next = std::clamp(static_cast<long>(recalled_) + step, 0L, last);
  recalled_ = static_cast<std::size_t>(next);
  input_->setText(next == last ? QString() : ToQString(history_[recalled_]));
}

bool CommandWindow::eventFilter(QObject* watched, QEvent* event) {
  if (keepingFocus_) GuardFocus(watched, *event);
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Recall(key == Qt::Key_Up ? -1 : 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kavolt::core::ui
