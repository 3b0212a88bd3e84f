#include "editor/ui/debug_panes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolTip>

#include "editor/debug/run_commands.h"
#include "editor/debug/run_controller.h"
#include "editor/debug/script_words.h"
#include "editor/doc/debug_host.h"
#include "editor/doc/editor_app.h"
#include "editor/doc/script_text.h"
#include "editor/doc/strings.h"
#include "editor/frame/frame_layout.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "framework/nu/host.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ui/command_actions.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr int kValueColumnWidth = 100;
constexpr int kPathRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr char kObjectName[] = "debugPanes";

// The two forms of a call-stack row: a frame in a file, and one of code without a file.
QString FrameRow(const abi::DebugFrameRecord& frame) {
  const QString text = ToQString(frame.text != nullptr ? frame.text : "");
  if (frame.flag != 0) return QStringLiteral("%1, line %2").arg(text).arg(frame.line + 1);
  return QStringLiteral("%1(%2)").arg(text).arg(frame.line + 1);
}

// A row of names and values as a screen reader hears it: an empty name is the row where a new
// expression is typed, an empty value one that there is none of, and a tab within a value a
// space.
class ValueItem final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;

  QVariant data(int column, int role) const override {
    if (role != Qt::AccessibleTextRole) return QTreeWidgetItem::data(column, role);
    QString shown = text(column);
    if (!shown.isEmpty()) return shown.replace(u'\t', u' ');
    return column == 0 ? QStringLiteral("New expression") : QStringLiteral("No value");
  }
};

QTreeWidgetItem* MakeItem(const ValueRow& row) {
  auto* item = new ValueItem(QStringList{ToQString(row.name), ToQString(row.value)});
  item->setToolTip(1, item->text(1));
  for (const ValueRow& child : row.children) item->addChild(MakeItem(child));
  return item;
}

void Expand(QTreeWidgetItem& item, const ValueRow& row) {
  item.setExpanded(row.expanded);
  for (int i = 0; i < item.childCount() && i < static_cast<int>(row.children.size()); ++i)
    Expand(*item.child(i), row.children[i]);
}

QDockWidget* Pane(MainWindow& window, int id) {
  return window.findChild<QDockWidget*>(QStringLiteral("pane%1").arg(id));
}

SourceView* ViewOfViewport(QObject* watched) {
  auto* viewport = qobject_cast<QWidget*>(watched);
  if (viewport == nullptr) return nullptr;
  auto* view = dynamic_cast<SourceView*>(viewport->parentWidget());
  return view != nullptr && view->viewport() == viewport ? view : nullptr;
}

// The selected text when the point lies in a selection of one line; else the word at the point,
// by the rules of the view's language.
std::string WordAt(SourceView& view, const QPoint& point) {
  CodeEditView& engine = view.Engine();
  const TextPos at = engine.PointToPosition({point.x(), point.y()}, true);
  if (engine.HasSelection()) {
    const TextRange selection = engine.GetSelection();
    const bool inside = selection.start.line == selection.end.line &&
                        at.line == selection.start.line && at.column >= selection.start.column &&
                        at.column < selection.end.column;
    if (inside) {
      return std::string(engine.GetLineText(at.line).substr(
          selection.start.column, selection.end.column - selection.start.column));
    }
  }
  if (view.Document().Kind() != DocKind::Script)
    return engine.Find().GetWordAtPoint(point.x(), point.y()).value_or("");
  const std::string_view line = engine.GetLineText(at.line);
  const WordBounds bounds = ScriptWordAt(line, at.column);
  return std::string(line.substr(bounds.start, bounds.end - bounds.start));
}

}  // namespace

ValueTreeWidget::ValueTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderLabels({ToQString(kNameTitle), ToQString(kValueTitle)});
  header()->setStretchLastSection(true);
  header()->resizeSection(1, kValueColumnWidth);
  setUniformRowHeights(true);
  connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (!sizing_ && section == 0 && viewport()->width() > 0)
      ratio_ = static_cast<double>(size) / viewport()->width();
  });
}

void ValueTreeWidget::Show(const std::vector<ValueRow>& rows) {
  clear();
  for (const ValueRow& row : rows) {
    QTreeWidgetItem* item = MakeItem(row);
    addTopLevelItem(item);
    Expand(*item, row);
  }
  ShowValuesWhole();
}

// The value column takes the rest of the width, and more, with a scroll bar, when a value needs
// it: a value is never cut.
void ValueTreeWidget::ShowValuesWhole() {
  const int available = viewport()->width() - header()->sectionSize(0);
  const int needed = sizeHintForColumn(1);
  header()->setStretchLastSection(needed <= available);
  if (needed > available) header()->resizeSection(1, needed);
}

std::vector<ValueRow> ValueTreeWidget::TopRows() const {
  std::vector<ValueRow> rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = topLevelItem(i);
    rows.push_back({ToUtf8(item->text(0)), {}, 0, item->isExpanded()});
  }
  return rows;
}

void ValueTreeWidget::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  sizing_ = true;
  header()->resizeSection(0, static_cast<int>(viewport()->width() * ratio_));
  sizing_ = false;
  ShowValuesWhole();
}

DebugPanes& DebugPanes::Of(MainWindow& window, EditorApp& app) {
  if (auto* panes = dynamic_cast<DebugPanes*>(window.findChild<QObject*>(kObjectName))) {
    panes->MakeWidgets();
    return *panes;
  }
  return *new DebugPanes(window, app);
}

DebugPanes::DebugPanes(MainWindow& window, EditorApp& app)
    : QObject(&window), window_(window), app_(app) {
  setObjectName(kObjectName);
  MakeWidgets();
  qApp->installEventFilter(this);
}

// Into the window's panes, once it has them.
void DebugPanes::MakeWidgets() {
  MainWindow& window = window_;
  QDockWidget* pane = Pane(window, kCallStackPane);
  if (callStack_ == nullptr && pane != nullptr) {
    callStack_ = new QListWidget(pane);
    callStack_->setObjectName(QStringLiteral("callStackList"));
    callStack_->setAccessibleName(ToQString(PaneTitle(kCallStackPane)));
    pane->setWidget(callStack_);
    connect(callStack_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      const int index = callStack_->row(item);
      const std::string path = ToUtf8(item->data(kPathRole).toString());
      // A file whose view holds another text than the one that runs opens without a line.
      const bool shown = controller_ == nullptr || controller_->ShowsLinesOf(path);
      app_.OpenSourceFile(platform::PathFromText(path), shown ? item->data(kLineRole).toInt() : -1);
      Refresh(index);
    });
  }
  pane = Pane(window, kVariablesPane);
  if (variables_ == nullptr && pane != nullptr) {
    variables_ = new ValueTreeWidget(pane);
    variables_->setObjectName(QStringLiteral("variablesTree"));
    variables_->setAccessibleName(ToQString(PaneTitle(kVariablesPane)));
    pane->setWidget(variables_);
  }
  pane = Pane(window, kWatchPane);
  if (watch_ == nullptr && pane != nullptr) {
    watch_ = new ValueTreeWidget(pane);
    watch_->setObjectName(QStringLiteral("watchTree"));
    watch_->setAccessibleName(ToQString(PaneTitle(kWatchPane)));
    watch_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    watch_->installEventFilter(this);
    pane->setWidget(watch_);
    watch_->Show({{}});
    connect(watch_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { EditWatch(item); });
    connect(watch_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { WatchEdited(item); });
  }
}

void DebugPanes::Paused() {
  for (int id : {kCallStackPane, kVariablesPane, kWatchPane}) {
    if (QDockWidget* pane = Pane(window_, id)) pane->show();
  }
  FillCallStack();
  Refresh(0);
}

// Values belong to the pause that showed them: once the run goes on they are gone with the call
// stack, and the watch keeps its expressions for the next pause.
void DebugPanes::Resumed() {
  if (callStack_ != nullptr) callStack_->clear();
  if (variables_ != nullptr) variables_->clear();
  if (watch_ == nullptr) return;
  filling_ = true;
  for (int i = 0; i < watch_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = watch_->topLevelItem(i);
    item->setText(1, {});
    qDeleteAll(item->takeChildren());
  }
  filling_ = false;
}

// With no debugger, or no frames, the list stays empty.
void DebugPanes::FillCallStack() {
  if (callStack_ == nullptr) return;
  callStack_->clear();
  const abi::DebuggerTable* debugger = Debugger();
  if (debugger == nullptr) return;
  const std::int32_t count = debugger->frameCount(debugger->self);
  for (std::int32_t i = 0; i < count; ++i) {
    abi::DebugFrameRecord frame;
    if (debugger->frameAt(debugger->self, i, &frame) == 0) continue;
    auto* item = new QListWidgetItem(FrameRow(frame), callStack_);
    item->setData(kPathRole, ToQString(frame.path != nullptr ? frame.path : ""));
    item->setData(kLineRole, frame.line);
  }
  if (callStack_->count() > 0) callStack_->scrollToItem(callStack_->item(callStack_->count() - 1));
}

void DebugPanes::Refresh(int frame) {
  frame_ = frame;
  if (variables_ != nullptr) {
    if (const abi::DebuggerTable* debugger = Debugger())
      variables_->Show(VariableRows(*debugger, frame, variables_->TopRows()));
  }
  RefreshWatch(frame);
}

bool DebugPanes::ScriptViewActive() const {
  SourceView* view = window_.ActiveView();
  return view != nullptr && view->Document().Kind() == DocKind::Script;
}

void DebugPanes::RefreshWatch(int frame) {
  if (watch_ == nullptr) return;
  watchEntries_ = CollectWatchEntries(watch_->TopRows());
  const auto rows = WatchRows(Debugger(), watchEntries_, frame, ScriptViewActive());
  if (!rows) return;
  filling_ = true;
  watch_->Show(*rows);
  filling_ = false;
}

// A new expression in the input row, or one changed, is evaluated at once.
void DebugPanes::WatchEdited(QTreeWidgetItem* item) {
  if (filling_ || item == nullptr || item->parent() != nullptr) return;
  QTimer::singleShot(0, this, [this] { RefreshWatch(frame_); });
}

// Only while a run is paused, and only an expression's own row, not a member's.
bool DebugPanes::EditWatch(QTreeWidgetItem* item) {
  if (!window_.IsDebugMode() || item == nullptr || item->parent() != nullptr) return false;
  filling_ = true;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  filling_ = false;
  watch_->editItem(item, 0);
  return true;
}

bool DebugPanes::WatchKey(QKeyEvent& key) {
  QTreeWidgetItem* current = watch_->currentItem();
  // A character typed on a row that a click has marked begins editing its expression with that
  // character, as a double click does, rather than going nowhere.
  const bool typed = !key.text().isEmpty() && key.text().front().isPrint() &&
                     (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  if (typed && EditWatch(current)) {
    if (QWidget* editor = QApplication::focusWidget(); editor != nullptr && editor != watch_) {
      QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
      QApplication::sendEvent(editor, &again);
    }
    return true;
  }
  if (key.key() == Qt::Key_Delete) {
    if (current != nullptr && current->parent() == nullptr && !current->text(0).isEmpty()) {
      delete current;
      watchEntries_ = CollectWatchEntries(watch_->TopRows());
    }
    return true;
  }
  if (key.matches(QKeySequence::Paste)) {
    const QString text = QApplication::clipboard()->text().trimmed();
    if (text.isEmpty()) return true;
    for (int i = 0; i < watch_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = watch_->topLevelItem(i);
      if (!item->text(0).isEmpty()) continue;
      filling_ = true;
      item->setText(0, text);
      filling_ = false;
      break;
    }
    RefreshWatch(0);
    return true;
  }
  return false;
}

// Every event of the application passes here, those of widgets being destroyed among them, so
// the event's type is looked at before the watched object is compared with a pane.
bool DebugPanes::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The window's own Paste and Delete must not take the keys from the watch pane.
      auto* key = static_cast<QKeyEvent*>(event);
      if (watched == watch_ &&
          (key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Delete)) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      if (watched == watch_) return WatchKey(*static_cast<QKeyEvent*>(event));
      break;
    case QEvent::ToolTip:
      if (ViewOfViewport(watched) != nullptr)
        return ShowValueTip(*static_cast<QWidget*>(watched), *event);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// Only while a run is paused; a word without a value gives no tip.
bool DebugPanes::ShowValueTip(QWidget& viewport, QEvent& event) {
  SourceView* view = ViewOfViewport(&viewport);
  if (!window_.IsDebugMode() || view == nullptr || view->window() != &window_) return false;
  const auto& help = static_cast<QHelpEvent&>(event);
  const std::string tip = ValueTip(Debugger(), WordAt(*view, help.pos()));
  if (tip.empty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help.globalPos(), ToQString(tip), &viewport);
  }
  return true;
}

bool DebugPanes::IsCommand(int id) {
  return id == kSwitchDebugger || id == kRunSection || id == kRunSelection || id == kRunAsScript ||
         id == kRemoveAllBreakpoints;
}

bool DebugPanes::RunCommand(int id) {
  switch (id) {
    case kSwitchDebugger:
      if (controller_ != nullptr) controller_->SetEnabled(!controller_->IsEnabled());
      return controller_ != nullptr;
    case kRunSection:
      return RunSectionAtCaret();
    case kRunSelection:
      return RunSelection();
    case kRunAsScript:
      return RunAsScript();
    case kRemoveAllBreakpoints:
      app_.BroadcastRequest(kRemoveBreakpoints);
      return true;
    default:
      return false;
  }
}

void DebugPanes::UpdateCommands() {
  SourceView* view = window_.ActiveView();
  const DocKind kind = view != nullptr ? view->Document().Kind() : DocKind::Text;
  const bool script = view != nullptr && kind == DocKind::Script;
  const platform::ui::CommandActions& commands = window_.Commands();
  const auto set = [&commands](int id, bool enabled) { commands.Enable(id, enabled); };
  set(kRunSection, script);
  set(kRunSelection, script && view->Engine().HasSelection());
  set(kRunAsScript, view != nullptr && kind == DocKind::Text);
  std::intptr_t has = 0;
  set(kRemoveAllBreakpoints, app_.BroadcastRequest(kQueryBreakpoints, abi::ToWord(&has)) != 0);
  set(kSwitchDebugger, controller_ != nullptr);
  commands.Check(kSwitchDebugger, controller_ != nullptr && controller_->IsEnabled());
}

// The section whose header holds the caret runs, under the debugger.
bool DebugPanes::RunSectionAtCaret() {
  SourceView* view = window_.ActiveView();
  if (view == nullptr || view->Document().Kind() != DocKind::Script) return false;
  const auto section = SectionAtLine(view->Document().Buffer(), view->Engine().GetCaret().line);
  if (!section) {
    platform::ShowMessage(LoadEditorString(kNoSectionAtCaretString));
    return true;
  }
  if (controller_ != nullptr) controller_->Command(abi::RunState::Continue);
  return RunRequest(*section, view->Document().PathName().string());
}

// The selected lines go to a scratch file in the user's folder, which then runs.
bool DebugPanes::RunSelection() {
  SourceView* view = window_.ActiveView();
  if (view == nullptr || view->Document().Kind() != DocKind::Script) return false;
  if (!view->Engine().HasSelection()) return true;
  const auto scratch =
      nu::Host().AskText(abi::Request::LocateLibrary, std::string(kSelectionScratchFile).c_str());
  if (!scratch) return true;
  const std::string text = SelectedLines(view->Document().Buffer(), view->Engine().GetSelection());
  if (!platform::ReplaceFile(platform::PathFromText(*scratch), text)) return true;
  return RunRequest("", *scratch);
}

// A text file's selection, or all of it, runs as a script, its lines ended as a script's are;
// not while a run is paused.
bool DebugPanes::RunAsScript() {
  SourceView* view = window_.ActiveView();
  if (view == nullptr || view->Document().Kind() != DocKind::Text) return false;
  if (window_.IsDebugMode()) {  // the paused run waits inside the interpreter
    platform::ShowMessage(LoadEditorString(kRunWhilePausedString));
    return true;
  }
  const std::string text = ScriptTextOf(view->Document().Buffer(), view->Engine().GetSelection());
  if (nu::Host().IsConnected()) nu::Host().RunScript(text);
  return true;
}

// The view's document is saved first; nothing runs while a run is paused.
bool DebugPanes::RunRequest(std::string_view section, std::string_view path) {
  SourceView* view = window_.ActiveView();
  if (view != nullptr) view->Document().HandleRequest(kSaveModified, 0, {});
  if (window_.IsDebugMode()) {
    platform::ShowMessage(LoadEditorString(kRunWhilePausedString));
    return true;
  }
  if (!nu::Host().IsConnected()) return true;
  const std::string file =
      path.empty() && view != nullptr ? view->Document().PathName().string() : std::string(path);
  nu::Host().RunScript(RunCommandText(file, section));
  if (view != nullptr) view->setFocus();
  return true;
}

}  // namespace kavolt::editor::ui
