#include "editor/ui/main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <span>
#include <string_view>

#include "editor/debug/breakpoints.h"
#include "editor/debug/debug_host.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/margins_dialog.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/dialogs/options_dialog.h"
#include "editor/dialogs/windows_dialog.h"
#include "editor/doc/core_services.h"
#include "editor/doc/include_file.h"
#include "editor/doc/source_commands.h"
#include "editor/doc/strings.h"
#include "editor/frame/frame_layout.h"
#include "editor/frame/window_menu.h"
#include "editor/ui/customize_dialog.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/dock_proportions.h"
#include "editor/ui/document_icons.h"
#include "editor/ui/frame_placement.h"
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/printing.h"
#include "editor/ui/source_view.h"
#include "editor/view/commands.h"
#include "framework/nu/host.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;

enum FrameCommand : int {
  kFileNew = 57600,
  kFileOpen = 57601,
  kFileClose = 57602,
  kFileSave = 57603,
  kFileSaveAs = 57604,
  kFileSaveAll = 57666,  // the editor's own
  kAppExit = 57665,
  kEditorOptions = 60705,
  kFindCommand = 57636,
  kColouringSwitch = 32808,
  kRestoreDefaults = 32809,
  kPageSetup = 57605,
  kPrint = 57607,
  kPrintDirect = 57608,
  kPrintPreview = 57609,
  kWindowSplit = 57653,
  kReplaceCommand = 57641,
};

constexpr std::string_view kFrameSection = "CodeEditFrame";
constexpr std::string_view kBarStateSection = "BarState";
constexpr std::string_view kBarStateKey = "State";
constexpr std::string_view kFolderKey = "Folder";
constexpr std::string_view kSourceSection = "KavoltC";
constexpr int kIdleMs = 250;
constexpr std::string_view kDefaultFace = "Liberation Mono";
constexpr int kDefaultPoints = 10;
constexpr int kPointsPerInch = 72;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 640;
constexpr int kFindBoxWidth = 180;
constexpr int kFindBoxListWidth = 160;
constexpr int kFindBarResource = 131;
// The bar that starts the second row, so that the default window shows every button.
constexpr int kSecondRowResource = 134;

// Buttons whose menu texts are too long for a bar say less; their tips say it all.
struct ButtonText {
  int id;
  const char* text;
};
constexpr ButtonText kButtonTexts[] = {
    {kToggleUnnamedBookmark, "Bookmark"},
    {kNextUnnamedBookmark, "Next"},
    {kPreviousUnnamedBookmark, "Previous"},
    {kClearUnnamedBookmarks, "Clear"},
    {60707, "Clear All"},  // removes every breakpoint
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A key of a menu entry: the platform's standard one, else the text of one that no standard key
// fits.
struct MenuKey {
  QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
  const char* text = nullptr;
};

struct MenuEntry {
  int id;
  const char* text;
  MenuKey key = {};
};

constexpr MenuEntry kFileMenu[] = {
    {kFileNew, "&New", {QKeySequence::New}},
    {kFileOpen, "&Open...", {QKeySequence::Open}},
    {kFileClose, "&Close"},
    {kFileSave, "&Save", {QKeySequence::Save}},
    {kFileSaveAs, "Save &As..."},
    {kFileSaveAll, "Save A&ll"},
    {kPageSetup, "Page Set&up..."},
    {kPrint, "&Print...", {QKeySequence::Print}},
    {kPrintDirect, "Print &Directly"},
    {kPrintPreview, "Print Pre&view"},
    {kAppExit, "E&xit"},
};
constexpr MenuEntry kEditMenu[] = {
    {kUndo, "&Undo", {QKeySequence::Undo}},
    {kRedo, "&Redo", {.text = "Ctrl+Y"}},
    {kCut, "Cu&t", {QKeySequence::Cut}},
    {kCopy, "&Copy", {QKeySequence::Copy}},
    {kPaste, "&Paste", {QKeySequence::Paste}},
    {kSelectAll, "Select &All", {QKeySequence::SelectAll}},
    {kFindCommand, "&Find...", {QKeySequence::Find}},
    {kReplaceCommand, "R&eplace...", {.text = "Ctrl+H"}},
    {kCommentCommand, "Co&mment Lines"},
    {kUncommentCommand, "Unc&omment Lines"},
    {kMatchBracketCommand, "Matching &Bracket", {.text = "Ctrl+]"}},
    {kShowWhitespaceCommand, "Show &Whitespace"},
    {kRepeatFind, "Find &Next", {.text = "F3"}},
    {kToggleUnnamedBookmark, "Toggle &Bookmark", {.text = "Ctrl+F2"}},
    {kNextUnnamedBookmark, "Ne&xt Bookmark", {.text = "F2"}},
    {kPreviousUnnamedBookmark, "Pre&vious Bookmark", {.text = "Shift+F2"}},
};
constexpr MenuEntry kWindowMenu[] = {
    {kWindowSplit, "S&plit"},
    {kNewWindow, "&New Window"},
    {kCascadeWindows, "&Cascade"},
    {kTileHorizontally, "Tile &Horizontally"},
    {kTileVertically, "Tile &Vertically"},
    {kArrangeIcons, "&Arrange Icons"},
    {kCloseAllWindows, "Close A&ll"},
};
constexpr MenuEntry kToolsMenu[] = {
    {kColouringSwitch, "Syntax &Colouring"},
    {kRestoreDefaults, "&Restore Default Options"},
    {kEditorOptions, "&Options..."},
    {kCustomizeCommand, "&Customize..."},
};

// The menus in the order of the menu bar.
struct MenuTable {
  const char* title;
  std::span<const MenuEntry> entries;
};
constexpr std::string_view kWindowMenuTitle = "&Window";
constexpr MenuTable kMenus[] = {
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {kWindowMenuTitle.data(), kWindowMenu},
    {"&Tools", kToolsMenu},
};

fs::path ToPath(const QString& text) { return fs::path(text.toStdString()); }

// Host code belongs to its host, under the name the host gave it.
bool IsHostCode(SourceView& view) { return view.Document().Kind() == DocKind::HostCode; }

}  // namespace

ChildFrame::ChildFrame(EditorApp& app, EditorDocument& document, PaneFactory makePane)
    : app_(app), document_(document), makePane_(std::move(makePane)) {
  rows_ = new QSplitter(Qt::Vertical);
  rows_->setObjectName("paneRows");
  auto* top = new QSplitter(Qt::Horizontal, rows_);
  view_ = makePane_(0, 0);
  top->addWidget(view_);
  panes_.push_back(view_);
  setWidget(rows_);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(DocumentIcon(document.Kind()));
  UpdateCaption();
}

void ChildFrame::ToggleSplit() {
  if (view_ == nullptr) return;
  if (IsSplit()) {
    for (std::size_t i = 1; i < panes_.size(); ++i) delete panes_[i];
    panes_.resize(1);
    while (rows_->count() > 1) delete rows_->widget(rows_->count() - 1);
    view_->setFocus();
    return;
  }
  auto* top = static_cast<QSplitter*>(rows_->widget(0));
  auto* bottom = new QSplitter(Qt::Horizontal, rows_);
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
    SourceView* pane = makePane_(row, column);
    (row == 0 ? top : bottom)->addWidget(pane);
    pane->Engine().ScrollToLine(view_->Engine().FirstLine());
    panes_.push_back(pane);
  }
  const int half = std::max(rows_->height() / 2, 1);
  rows_->setSizes({half, half});
}

void ChildFrame::UpdateCaption() { setWindowTitle(FromUtf8(document_.DisplayTitle())); }

void ChildFrame::Discard() {
  discarding_ = true;
  DropViews();
  close();
}

// At once, not with the frame's deferred deletion: the document goes next, and the views read it
// to their end.
void ChildFrame::DropViews() {
  for (SourceView* pane : panes_) delete pane;
  panes_.clear();
  view_ = nullptr;
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (app_.IsPausedIn(document_)) {  // the paused run waits in its view
    event->ignore();
    return;
  }
  if (discarding_ || (hasOtherWindow_ && hasOtherWindow_())) {
    QMdiSubWindow::closeEvent(event);  // the document stays with its other window
    return;
  }
  if (!document_.SaveModified()) {
    event->ignore();
    return;
  }
  discarding_ = true;
  QMdiSubWindow::closeEvent(event);
  app_.CloseDocument(document_);  // closes this frame too, which is already going
}

MainWindow::MainWindow(EditorApp& app, fs::path settingsPath, fs::path marginsPath)
    : app_(app), settingsPath_(std::move(settingsPath)), marginsPath_(std::move(marginsPath)) {
  setObjectName("CodeEditMainFrame");
  setWindowTitle("Code Editor");
  area_ = new QMdiArea(this);
  area_->setObjectName("childFrames");
  area_->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(area_);
  scriptNames_ = std::make_unique<HostScriptNames>(nu::Host());
  scriptScanner_ = std::make_unique<ScriptScanner>(*scriptNames_);
  BuildMenus();
  BuildWorkPanes();
  BuildStatusBar();
  connect(area_, &QMdiArea::subWindowActivated, this, [this] { UpdateIndicators(); });
  // Paste follows what the clipboard holds, from any program.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { UpdateIndicators(); });
  idle_.setInterval(kIdleMs);
  connect(&idle_, &QTimer::timeout, this, &MainWindow::Idle);
  idle_.start();
  app_.SetWindows(this);
}

// The views go before their documents, and both before the pane groups that the views join. The
// window hides first, while it is whole: its panes tell the window as they hide.
MainWindow::~MainWindow() {
  hide();
  for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
  // A window closed on a document that another window keeps may still wait to be deleted.
  qDeleteAll(area_->findChildren<ChildFrame*>());
  app_.SetWindows(nullptr);
}

// The commands that the tool bars and panes add: their texts and the debugger's.
struct ExtraCommand {
  int id;
  const char* text;
  const char* key = nullptr;
};

constexpr ExtraCommand kExtraCommands[] = {
    {kToggleBreakpointCommand, "Toggle Breakpoint", "F9"},
    {41746, "Go", "F5"},
    {41749, "Step Into", "F11"},
    {41748, "Step Over", "F10"},
    {41750, "Step Out", "Shift+F11"},
    {41751, "Stop", "Shift+F5"},
    {41752, "Break"},
    {60707, "Remove All Breakpoints"},
    {41753, "Debugger On"},
    {41755, "Run Section at Caret"},
    {41756, "Run Selection"},
    {32841, "Run as Script"},
};

QAction* MainWindow::AddCommand(QMenu* menu, int id, const QString& text) {
  QAction* action = menu != nullptr ? menu->addAction(text) : new QAction(text, this);
  action->setObjectName(QString("command%1").arg(id));
  action->setData(id);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  addAction(action);
  return action;
}

void MainWindow::SetDebugMode(bool on) {
  debugMode_ = on;
  UpdateIndicators();
}

QAction* MainWindow::FindCommand(int id) const {
  return findChild<QAction*>(QString("command%1").arg(id));
}

void MainWindow::BuildMenus() {
  for (const MenuTable& table : kMenus) {
    QMenu* menu = menuBar()->addMenu(table.title);
    if (table.title == kWindowMenuTitle) {
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
    }
    for (const MenuEntry& entry : table.entries) {
      QAction* action = AddCommand(menu, entry.id, entry.text);
      if (entry.key.standard != QKeySequence::UnknownKey) action->setShortcut(entry.key.standard);
      if (entry.key.text != nullptr) action->setShortcut(QKeySequence(entry.key.text));
    }
  }
  QMenu* debug = menuBar()->addMenu("&Debug");
  for (const ExtraCommand& command : kExtraCommands) {
    QAction* action = AddCommand(debug, command.id, command.text);
    if (command.key != nullptr) action->setShortcut(QKeySequence(command.key));
  }
  BuildBars();
  KeepDockRowsInProportion(*this);
}

// The four tool bars and the six panes, each with its command in the View menu; the panes start
// hidden, and the window's bar state brings back what the user left open.
void MainWindow::BuildBars() {
  QMenu* view = menuBar()->addMenu("&View");
  for (const ToolBarInfo& info : ToolBars()) {
    if (info.resource == kSecondRowResource) addToolBarBreak();
    QToolBar* bar = addToolBar(FromUtf8(info.title));
    bar->setObjectName(QString("toolBar%1").arg(info.resource));
    for (int id : info.commands) {
      if (id == 0) {
        bar->addSeparator();
      } else if (QAction* action = FindCommand(id)) {
        bar->addAction(action);
      }
    }
    if (info.resource == kFindBarResource) BuildFindBox(bar);
    if (info.toggleCommand == 0) continue;
    QAction* toggle = bar->toggleViewAction();
    toggle->setObjectName(QString("command%1").arg(info.toggleCommand));
    view->addAction(toggle);
  }
  for (const ButtonText& button : kButtonTexts) {
    if (QAction* action = FindCommand(button.id)) {
      action->setToolTip(action->text().remove('&'));
      action->setIconText(button.text);
    }
  }
  view->addSeparator();
  for (const PaneInfo& info : Panes()) {
    auto* dock = new QDockWidget(FromUtf8(info.title), this);
    dock->setObjectName(QString("pane%1").arg(info.id));
    auto* content = new QWidget(dock);
    content->setObjectName(QString("paneContent%1").arg(info.id));
    dock->setWidget(content);
    const Qt::DockWidgetArea area = info.side == DockSide::Left    ? Qt::LeftDockWidgetArea
                                    : info.side == DockSide::Right ? Qt::RightDockWidgetArea
                                                                   : Qt::BottomDockWidgetArea;
    addDockWidget(area, dock);
    dock->hide();
    QAction* toggle = dock->toggleViewAction();
    toggle->setObjectName(QString("command%1").arg(info.toggleCommand));
    view->addAction(toggle);
  }
}

// The box on the tool bar: Enter searches the active view.
void MainWindow::BuildFindBox(QToolBar* bar) {
  findBox_ = new QComboBox(bar);
  findBox_->setObjectName("findBox");
  findBox_->setEditable(true);
  findBox_->setInsertPolicy(QComboBox::NoInsert);
  findBox_->setMinimumWidth(kFindBoxWidth);
  findBox_->view()->setMinimumWidth(kFindBoxListWidth);
  bar->addWidget(findBox_);
  // The box starts with the texts searched before, the last of them ready to search again.
  for (const std::string& entry : LoadFindBoxHistory(LoadSettings())) {
    findBox_->addItem(FromUtf8(entry));
  }
  if (findBox_->count() > 0) findBox_->setCurrentIndex(0);
  connect(findBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    const QString text = findBox_->currentText();
    const std::vector<std::string> history = FindFromBox(FindContextOf(), text.toStdString());
    findBox_->clear();
    for (const std::string& entry : history) findBox_->addItem(FromUtf8(entry));
    findBox_->setEditText(text.trimmed());
    UpdateIndicators();
  });
}

FindContext MainWindow::FindContextOf() {
  return {
      .activeView = [this]() -> CodeEditView* {
        SourceView* view = ActiveView();
        return view != nullptr ? &view->Engine() : nullptr;
      },
      .loadSettings = [this] { return LoadSettings(); },
      .changeSettings = [this](const platform::SettingsChange& change) { ChangeSettings(change); },
      .focusView =
          [this] {
            if (SourceView* view = ActiveView()) view->setFocus();
            UpdateIndicators();
          },
      .coversText = [this](const TextRange& text) { return ReplaceDialogCovers(text); },
  };
}

bool MainWindow::ReplaceDialogCovers(const TextRange& text) {
  SourceView* view = ActiveView();
  if (view == nullptr || !replaceDialog_ || !replaceDialog_->dialog->isVisible()) return false;
  const QRect dialog = replaceDialog_->dialog->frameGeometry();
  for (const TextPos end : {text.start, text.end}) {
    const Point point = view->Engine().PositionToPoint(end);
    if (dialog.contains(view->viewport()->mapToGlobal(QPoint(point.x, point.y)))) return true;
  }
  return false;
}

// One find and one replace dialog, modeless; a later use shows the open one again.
void MainWindow::OpenFindDialog(bool replace) {
  std::unique_ptr<FindDialogState>& state = replace ? replaceDialog_ : findDialog_;
  if (state && state->dialog->isVisible()) {
    state->dialog->raise();
    state->dialog->activateWindow();
    return;
  }
  state.reset();
  state = std::make_unique<FindDialogState>();
  SourceView* view = ActiveView();
  if (replace) {
    const ReplaceSetup setup =
        view != nullptr ? view->Engine().Find().PrepareReplace() : ReplaceSetup{};
    state->presenter = std::make_unique<ReplacePresenter>(FindContextOf(), setup);
  } else {
    const std::string proposed =
        view != nullptr ? view->Engine().Find().PrepareFind(0).text : std::string();
    state->presenter = std::make_unique<FindPresenter>(FindContextOf(), proposed);
  }
  state->dialog = std::make_unique<platform::ui::FormDialog>(
      replace ? ReplaceDialogTemplate() : FindDialogTemplate(), state->form, *state->presenter,
      this);
  state->dialog->setObjectName(replace ? "replaceDialog" : "findDialog");
  state->dialog->Open();
}

// The Window menu ends with the list of the child frames, the active one checked.
// The list at the end of the Window menu, made again each time the menu opens.
void MainWindow::FillWindowList(QMenu* menu) {
  for (QAction* action : windowList_) {
    menu->removeAction(action);
    delete action;
  }
  windowList_.clear();
  std::vector<std::string> titles;
  for (ChildFrame* frame : ListedFrames()) titles.push_back(frame->windowTitle().toStdString());
  if (titles.empty()) return;
  windowList_.push_back(menu->addSeparator());
  for (const WindowItem& item : WindowListItems(titles)) {
    QAction* action = AddCommand(menu, item.id, FromUtf8(item.text));
    action->setCheckable(item.id == kFirstWindowItem);  // the active window
    action->setChecked(item.id == kFirstWindowItem);
    windowList_.push_back(action);
  }
}

// The windows that the Window menu lists and its dialog shows, the top one first.
std::vector<ChildFrame*> MainWindow::ListedFrames() const {
  std::vector<ChildFrame*> frames;
  const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::StackingOrder);
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    auto* frame = dynamic_cast<ChildFrame*>(*window);
    if (frame != nullptr && frame->HasView() && !frame->isHidden()) frames.push_back(frame);
  }
  return frames;
}

bool MainWindow::RunWindowCommand(int id) {
  switch (id) {
    case kNewWindow:
      if (auto* frame = dynamic_cast<ChildFrame*>(area_->currentSubWindow())) {
        OpenViews(frame->Document());
      } else {
        platform::ShowMessage("There is no window to open another one on.");
      }
      return true;
    case kCascadeWindows:
      area_->cascadeSubWindows();
      return true;
    case kTileHorizontally:
    case kTileVertically:
      TileWindows(id == kTileHorizontally);
      return true;
    case kArrangeIcons:
      ArrangeIcons();
      return true;
    case kCloseAllWindows:
      app_.SaveAllDocuments(true);  // what the user answers, everything closes
      // but the document that a paused run waits in: its view is the run's.
      for (EditorDocument* document : app_.Documents()) {
        if (!app_.IsPausedIn(*document)) app_.CloseDocument(*document);
      }
      return true;
    case kMoreWindows:
      RunWindowsDialog();
      return true;
    default:
      break;
  }
  if (id < kFirstWindowItem || id >= kFirstWindowItem + kMostListedWindows) return false;
  ActivateListed(id - kFirstWindowItem);
  return true;
}

void MainWindow::ActivateListed(int index) {
  const std::vector<ChildFrame*> frames = ListedFrames();
  if (index < 0 || index >= static_cast<int>(frames.size())) return;
  ChildFrame* frame = frames[static_cast<std::size_t>(index)];
  if (frame->isMinimized()) frame->showNormal();
  area_->setActiveSubWindow(frame);
}

void MainWindow::TileWindows(bool stacked) {
  std::vector<ChildFrame*> frames = ListedFrames();
  std::erase_if(frames, [](ChildFrame* frame) { return frame->isMinimized(); });
  const QSize area = area_->viewport()->size();
  const std::vector<TileRect> rects =
      TileRects(static_cast<int>(frames.size()), area.width(), area.height(), stacked);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i]->showNormal();
    frames[i]->setGeometry(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
  }
}

// The minimised windows in a row along the bottom edge, from the left.
void MainWindow::ArrangeIcons() {
  int left = 0;
  const int bottom = area_->viewport()->height();
  for (ChildFrame* frame : ListedFrames()) {
    if (!frame->isMinimized()) continue;
    frame->move(left, bottom - frame->height());
    left += frame->width();
  }
}

void MainWindow::RunWindowsDialog() {
  std::vector<ChildFrame*> frames = ListedFrames();
  std::vector<std::string> titles;
  for (ChildFrame* frame : frames) titles.push_back(frame->windowTitle().toStdString());
  platform::forms::Form form;
  WindowsPresenter presenter(std::move(titles));
  platform::ui::FormDialog dialog(WindowsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("windows");
  platform::ui::RegisterForScreenshot(dialog, "editor-windows");
  const int result = dialog.RunModal();
  // The tenth window's number is that of the dialog's own command, so the dialog's answer is
  // taken as the window's place, never as a command.
  if (result >= kFirstWindowItem) ActivateListed(result - kFirstWindowItem);
}

void MainWindow::BuildStatusBar() {
  position_ = new QLabel(this);
  overwrite_ = new QLabel(this);
  readOnly_ = new QLabel(this);
  statusBar()->addPermanentWidget(readOnly_);
  statusBar()->addPermanentWidget(overwrite_);
  statusBar()->addPermanentWidget(position_);
}

void MainWindow::UpdateIndicators() {
  SourceView* view = ActiveView();
  position_->setText(view != nullptr ? FromUtf8(view->Engine().PositionIndicatorText()) : "");
  overwrite_->setText(view != nullptr && view->Engine().IsOverwrite() ? "OVR" : "");
  readOnly_->setText(view != nullptr && view->Document().Buffer().IsReadOnly() ? "READ" : "");
  bool updateDebug = false;
  for (QAction* action : actions()) {
    const int id = action->data().toInt();
    if (id == kUndo || id == kRedo || id == kCut || id == kCopy || id == kPaste) {
      action->setEnabled(view != nullptr && view->IsCommandEnabled(id));
    }
    if (id == kFileSave || id == kFileClose) action->setEnabled(view != nullptr);
    if (id == kFileSaveAs) action->setEnabled(view != nullptr && !IsHostCode(*view));
    if (IsRunControlCommand(id))
      action->setEnabled(runControl_ != nullptr && (debugMode_ || id == kBreakCommand));
    if (DebugPanes::IsCommand(id)) updateDebug = true;
    if (id == kCommentCommand || id == kUncommentCommand) {
      action->setEnabled(view != nullptr && IsSourceCommandEnabled(view->Engine(), id));
    }
    if (id == kColouringSwitch) {
      action->setCheckable(true);
      action->setChecked(colouring_);
    }
  }
  UpdateWorkCommands();
  if (updateDebug) DebugPanes::Of(*this, app_).UpdateCommands();
}

SourceView* MainWindow::ActiveView() const {
  auto* frame = dynamic_cast<ChildFrame*>(area_->currentSubWindow());
  if (frame == nullptr || !frame->HasView()) return nullptr;
  // The pane that last had the focus.
  for (SourceView* pane : frame->Panes()) {
    if (pane == lastPane_) return pane;
  }
  return &frame->View();
}

ChildFrame* MainWindow::FrameOf(const EditorDocument& document) const {
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame != nullptr && frame->HasView() && &frame->Document() == &document) return frame;
  }
  return nullptr;
}

bool MainWindow::RunCommand(int id) {
  if (RunWorkCommand(id)) {
    Idle();
    return true;
  }
  if (DebugPanes::IsCommand(id)) return DebugPanes::Of(*this, app_).RunCommand(id);
  if (IsRunControlCommand(id)) return runControl_ != nullptr && runControl_(id);
  if (RunWindowCommand(id)) return true;
  SourceView* view = ActiveView();
  bool handled = true;
  switch (id) {
    case kFileNew:
      RunNewFileDialog();
      break;
    case kFileOpen:
      OpenFiles();
      break;
    case kFileClose:
      if (area_->currentSubWindow() != nullptr) area_->currentSubWindow()->close();
      break;
    case kFileSave:
      SaveActive(false);
      break;
    case kFileSaveAs:
      if (view != nullptr && !IsHostCode(*view)) SaveActive(true);
      break;
    case kFileSaveAll:
      app_.SaveAllDocuments(false);
      break;
    case kAppExit:
      close();
      break;
    case kEditorOptions:
      RunOptionsDialog();
      break;
    case kCustomizeCommand:
      RunCustomizeSheet(*this);
      break;
    case kWindowSplit:
      if (auto* frame = dynamic_cast<ChildFrame*>(area_->currentSubWindow())) frame->ToggleSplit();
      break;
    case kPageSetup:
      RunPageSetup();
      break;
    case kPrint:
      Print();
      break;
    case kPrintDirect:
      PrintDirect();
      break;
    case kPrintPreview:
      PrintPreview();
      break;
    case kColouringSwitch:
      colouring_ = !colouring_;
      app_.BroadcastRequest(kSwitchColouring, colouring_ ? 1 : 0);
      for (QMdiSubWindow* window : area_->subWindowList()) window->update();
      break;
    case kRestoreDefaults: {
      EditorOptions defaults = options_;
      defaults.RestoreDefaults({});  // the core's font, which an empty face stands for
      SetOptions(defaults);
      break;
    }
    case kFindCommand:
      OpenFindDialog(false);
      break;
    case kReplaceCommand:
      OpenFindDialog(true);
      break;
    default:
      if (view == nullptr) {
        handled = false;
      } else if (RunSourceCommand(view->Engine(), id, showWhitespace_)) {
        view->viewport()->update();
      } else {
        handled = view->RunCommand(id);
      }
  }
  Idle();
  return handled;
}

void MainWindow::Idle() {
  app_.BroadcastRequest(kIdleCheck);
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame != nullptr && frame->HasView()) frame->UpdateCaption();
  }
  UpdateIndicators();
}

const Scanner* MainWindow::ScannerFor(const EditorDocument& document) const {
  if (options_.syntaxColoring == 0) return nullptr;
  switch (document.KindInfo().syntax) {
    case Syntax::KavoltC:
      return &cScanner_;
    case Syntax::Scrivel:
      return scriptScanner_.get();
    case Syntax::None:
      break;
  }
  return nullptr;
}

QFont MainWindow::EditorFontOf() const {
  QFont font(options_.font.face.empty() ? FromUtf8(kDefaultFace) : FromUtf8(options_.font.face));
  if (options_.font.height < 0) {
    font.setPixelSize(-options_.font.height);
  } else {
    font.setPointSize(options_.font.height > 0 ? options_.font.height : kDefaultPoints);
  }
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

// A view's reset puts the engine's defaults back; the user's options are taken again after it.
void MainWindow::ApplyOptions(CodeEditView& engine) const {
  options_.ApplyTo(engine);
  engine.SetAutoIndent(options_.autoIndent != 0);
}

SourceView* MainWindow::MakePane(EditorDocument& document, PaneGroup& group, int row, int column) {
  auto* view = new SourceView(document, ScannerFor(document), &group, row, column);
  view->setFont(EditorFontOf());
  view->Engine().FontChanged();
  ApplyOptions(view->Engine());
  view->Engine().SetResetListener([this](CodeEditView& engine) { ApplyOptions(engine); });
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& point) { ShowContextMenu(*view, point); });
  view->SetStateListener([this, view] {
    lastPane_ = view;
    UpdateIndicators();
  });
  return view;
}

// The source window's menu at the mouse: the clipboard, comments and the bookmark.
void MainWindow::ShowContextMenu(SourceView& view, const QPoint& point) {
  lastPane_ = &view;
  UpdateIndicators();
  QMenu menu(this);
  AddIncludeItem(view, menu);
  constexpr int kItems[] = {kCut,
                            kCopy,
                            kPaste,
                            0,
                            kSelectAll,
                            0,
                            kCommentCommand,
                            kUncommentCommand,
                            0,
                            kToggleUnnamedBookmark};
  for (int id : kItems) {
    if (id == 0) {
      menu.addSeparator();
    } else if (QAction* action = FindCommand(id)) {
      menu.addAction(action);
    }
  }
  menu.exec(view.mapToGlobal(point));
}

// On a line of Kavolt C that includes a file, the menu starts with an item that opens it.
void MainWindow::AddIncludeItem(SourceView& view, QMenu& menu) {
  if (view.Document().KindInfo().syntax != Syntax::KavoltC) return;
  const TextBuffer& buffer = view.Document().Buffer();
  const std::optional<IncludeName> include =
      IncludeOnLine(buffer.GetLine(view.Engine().GetCaret().line));
  if (!include) return;
  std::string text(LoadEditorString(kOpenIncludeString));
  text.replace(text.find("%s"), 2, include->name);
  QAction* action = menu.addAction(FromUtf8(text));
  action->setObjectName(QString("command%1").arg(kOpenIncludeCommand));
  const fs::path including = view.Document().PathName();
  connect(action, &QAction::triggered, this, [this, name = *include, including] {
    if (const auto file = ResolveInclude(name, including)) {
      app_.OpenSourceFile(*file, -1);
      return;
    }
    std::string missing(LoadEditorString(kIncludeMissingString));
    missing.replace(missing.find("%s"), 2, name.name);
    platform::ShowMessage(missing);
  });
  menu.addSeparator();
}

void MainWindow::OpenViews(EditorDocument& document) {
  PaneGroup& group = *paneGroups_.emplace_back(std::make_unique<PaneGroup>());
  auto* frame = new ChildFrame(app_, document, [this, &document, &group](int row, int column) {
    return MakePane(document, group, row, column);
  });
  frame->SetOtherWindowTest([this, &document] { return FramesOf(document).size() > 1; });
  if (document.Kind() == DocKind::HostCode) {
    AddHostCodeBar(
        *frame,
        [this] {
          app_.SaveAllDocuments(false);
          close();
        },
        HostCodeApplier(document));
  }
  area_->addSubWindow(frame);
  frame->showMaximized();
  frame->View().setFocus();
  UpdateIndicators();
}

// With a core to apply it, Apply shows the output, where the core reports, and hands the code on.
std::function<void()> MainWindow::HostCodeApplier(EditorDocument& document) {
  if (DebugNotices() == nullptr) return {};
  return [this, &document] {
    if (auto* output = findChild<QDockWidget*>("pane133")) output->show();
    app_.ApplyHostCode(document);
  };
}

void MainWindow::ActivateViews(EditorDocument& document) {
  if (ChildFrame* frame = FrameOf(document)) {
    area_->setActiveSubWindow(frame);
    frame->View().setFocus();
  }
}

void MainWindow::GoToLine(EditorDocument& document, std::int32_t line) {
  if (ChildFrame* frame = FrameOf(document))
    frame->View().Engine().MarkLineAndGoTo(line, kGoToLine);
}

// Also the frames that were closed on a document with another window and wait to be deleted:
// their views must leave the document before it goes.
void MainWindow::CloseViews(EditorDocument& document) {
  for (ChildFrame* frame : area_->findChildren<ChildFrame*>()) {
    if (frame->HasView() && &frame->Document() == &document) frame->Discard();
  }
}

std::vector<ChildFrame*> MainWindow::FramesOf(const EditorDocument& document) const {
  std::vector<ChildFrame*> frames;
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame != nullptr && frame->HasView() && &frame->Document() == &document) {
      frames.push_back(frame);
    }
  }
  return frames;
}

std::optional<fs::path> MainWindow::PromptSaveName(const std::string& seed) {
  const fs::path start = seed.empty()                       ? DialogFolder(kSourceSection)
                         : fs::path(seed).has_parent_path() ? fs::path(seed)
                                                            : DialogFolder(kSourceSection) / seed;
  const QString chosen = QFileDialog::getSaveFileName(this, "Save As", FromUtf8(start.string()));
  if (chosen.isEmpty()) return std::nullopt;
  RememberFolder(kSourceSection, ToPath(chosen));
  return ToPath(chosen);
}

bool MainWindow::Launch(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  QStringList rest;
  for (std::size_t i = 1; i < arguments.size(); ++i) rest << FromUtf8(arguments[i]);
  return QProcess::startDetached(FromUtf8(arguments[0]), rest);
}

void MainWindow::OpenFiles() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, "Open", FromUtf8(DialogFolder(kSourceSection).string()),
      "Kavolt C and Scrivel files (*.c *.h *.cpp *.kgs *.kch);;All files (*)");
  for (const QString& file : files) {
    RememberFolder(kSourceSection, ToPath(file));
    app_.OpenOrLaunch(ToPath(file), -1);
  }
}

bool MainWindow::SaveActive(bool askName) {
  SourceView* view = ActiveView();
  if (view == nullptr) return false;
  EditorDocument& document = view->Document();
  const bool saved = askName ? document.DoSave(std::nullopt, true) : document.DoFileSave();
  Idle();
  return saved;
}

// The font chooser offers fixed-pitch faces, and gives back the face and the height only.
std::optional<EditorFont> MainWindow::ChooseFont(const EditorFont& current) {
  QFont start = EditorFontOf();
  if (!current.face.empty()) start.setFamily(FromUtf8(current.face));
  bool chosen = false;
  const QFont font =
      QFontDialog::getFont(&chosen, start, this, "Font", QFontDialog::MonospacedFonts);
  if (!chosen) return std::nullopt;
  EditorFont result = current;
  result.face = font.family().toStdString();
  result.height = -std::max(font.pixelSize(), font.pointSize() * logicalDpiY() / kPointsPerInch);
  return result;
}

// The margins live in the application's settings file, which the core names.
PageMargins MainWindow::LoadMargins() const {
  const auto file = platform::IniFile::Load(marginsPath_);
  return file ? PageMargins::Load(*file) : PageMargins{};
}

void MainWindow::RunPageSetup() {
  platform::forms::Form form;
  MarginsPresenter presenter(LoadMargins());
  platform::ui::FormDialog dialog(MarginsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("pageSetup");
  platform::ui::RegisterForScreenshot(dialog, "editor-page-setup");
  if (dialog.RunModal() != platform::forms::kOk) return;
  const auto failure = platform::ChangeSettings(
      marginsPath_, [&](platform::IniFile& file) { presenter.Result().Save(file); });
  if (failure) platform::ShowMessage("Cannot save the margins: " + *failure);
}

void MainWindow::Print() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("printDialog");
  dialog.setOption(QAbstractPrintDialog::PrintSelection, view->Engine().HasSelection());
  if (view->Engine().HasSelection()) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool selection = printer.printRange() == QPrinter::Selection;
  const int printed = PrintView(*view, printer, LoadMargins(), selection);
  if (printed == kNoRoomForText) {
    platform::ShowMessage(
        "The page margins leave no room for the text. Make them smaller in Page Setup.");
  } else if (printed == 0) {
    platform::ShowMessage("The printer could not be started.");
  }
  ApplyOptions(view->Engine());  // printing reset the view
}

// The whole document on the default printer, without asking.
void MainWindow::PrintDirect() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  if (QPrinterInfo::defaultPrinterName().isEmpty()) {
    platform::ShowMessage("There is no default printer to print on.");
    return;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  if (PrintView(*view, printer, LoadMargins(), false) == 0) {
    platform::ShowMessage("The printer could not be started.");
  }
  ApplyOptions(view->Engine());  // printing reset the view
}

void MainWindow::PrintPreview() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("printPreview");
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* target) { PrintView(*view, *target, LoadMargins(), false); });
  view->Document().Buffer().SetPrintPreview(true);
  preview.exec();
  view->Document().Buffer().SetPrintPreview(false);
  ApplyOptions(view->Engine());  // printing reset the view
}

void MainWindow::RunNewFileDialog() {
  std::error_code failure;
  NewFileContext context{
      .templateFolder = ShippedTemplateFolder(),
      .defaultFolder = fs::current_path(failure),
      .workspace = CoreServices() != nullptr,
      .loadSettings = [this] { return LoadSettings(); },
      .changeSettings = [this](const platform::SettingsChange& change) { ChangeSettings(change); },
      .chooseFolder = [this](const fs::path& start) -> std::optional<fs::path> {
        const QString folder =
            QFileDialog::getExistingDirectory(this, "Folder", FromUtf8(start.string()));
        if (folder.isEmpty()) return std::nullopt;
        return ToPath(folder);
      },
  };
  platform::forms::Form form;
  NewFilePresenter presenter(std::move(context));
  platform::ui::FormDialog dialog(NewFileDialogTemplate(), form, presenter, this);
  dialog.setObjectName("newFile");
  platform::ui::RegisterForScreenshot(dialog, "editor-new-file");
  const int result = dialog.RunModal();
  const NewFileChoice& choice = presenter.Choice();
  if (result == platform::forms::kOk &&
      app_.NewFileAt(choice.kind, choice.path, choice.templateFile) != nullptr &&
      choice.addToWorkspace) {
    if (AddToWorkspace(choice.path) == AddOutcome::Refused)
      platform::ShowMessage("The new file could not be added to the workspace.");
    RefreshWorkspace();
  }
  if (result == kOpenedExisting) app_.OpenSourceFile(choice.path, -1);
}

void MainWindow::RunOptionsDialog() {
  EditorOptions shown = options_;
  if (shown.font.face.empty()) {  // the core's font until the user chooses one
    const QFont font = EditorFontOf();
    shown.font.face = font.family().toStdString();
    shown.font.height = -(font.pointSize() * logicalDpiY() / kPointsPerInch);
  }
  platform::forms::Form form;
  OptionsPresenter presenter(
      shown, [this](const EditorFont& font) { return ChooseFont(font); }, logicalDpiY());
  platform::ui::FormDialog dialog(OptionsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("editorOptions");
  platform::ui::RegisterForScreenshot(dialog, "editor-options");
  if (dialog.RunModal() == platform::forms::kOk) SetOptions(presenter.Result());
}

void MainWindow::SetOptions(const EditorOptions& options) {
  options_ = options;
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame == nullptr || !frame->HasView()) continue;
    for (SourceView* view : frame->Panes()) {
      view->setFont(EditorFontOf());
      view->Engine().FontChanged();
      ApplyOptions(view->Engine());
      view->Engine().SetScanner(ScannerFor(frame->Document()));
      view->viewport()->update();
    }
  }
  ChangeSettings([&](platform::IniFile& file) { options_.Save(file); });
}

platform::IniFile MainWindow::LoadSettings() const {
  if (auto file = platform::IniFile::Load(settingsPath_)) return std::move(*file);
  return platform::IniFile();
}

// Other editors may change the file at the same time; the lock makes them take turns.
void MainWindow::ChangeSettings(const platform::SettingsChange& change) const {
  std::error_code ignored;
  fs::create_directories(settingsPath_.parent_path(), ignored);
  if (const auto failure = platform::ChangeSettings(settingsPath_, change)) {
    statusBar()->showMessage(QString::fromStdString(*failure));
  }
}

fs::path MainWindow::DialogFolder(std::string_view section) const {
  const platform::IniFile file = LoadSettings();
  if (const auto folder = file.Value(section, kFolderKey)) return fs::path(std::string(*folder));
  std::error_code failure;
  return fs::current_path(failure);
}

void MainWindow::RememberFolder(std::string_view section, const fs::path& file) {
  ChangeSettings([&](platform::IniFile& settings) {
    settings.SetValue(section, kFolderKey, file.parent_path().string());
  });
}

void MainWindow::RestoreState() {
  const platform::IniFile file = LoadSettings();
  options_.Load(file);
  FrameGeometry geometry = LoadFrameGeometry(file, kFrameSection);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    geometry = KeepOnScreen(geometry, {area.left(), area.top(), area.width(), area.height()});
  }
  if (geometry.known) {
    setGeometry(geometry.left, geometry.top, geometry.width, geometry.height);
  } else {
    resize(kDefaultWidth, kDefaultHeight);
  }
  if (const auto state = file.Value(kBarStateSection, kBarStateKey)) {
    restoreState(
        QByteArray::fromBase64(QByteArray(state->data(), static_cast<qsizetype>(state->size()))));
  }
  if (geometry.maximized) setWindowState(Qt::WindowMaximized);
}

void MainWindow::SaveWindowState() {
  const QRect frame = normalGeometry().isValid() ? normalGeometry() : geometry();
  const std::string barState = saveState().toBase64().toStdString();
  ChangeSettings([&](platform::IniFile& file) {
    SaveFrameGeometry(file, kFrameSection,
                      {.known = true,
                       .left = frame.left(),
                       .top = frame.top(),
                       .width = frame.width(),
                       .height = frame.height(),
                       .maximized = isMaximized()},
                      isMinimized());
    file.SetValue(kBarStateSection, kBarStateKey, barState);
    options_.Save(file);
  });
}

// Coming to the front, the window reads its options again, which another editor's window may have
// changed; the open views keep theirs until the options are applied to them.
void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    options_.Load(LoadSettings());
  }
  QMainWindow::changeEvent(event);
}

// A running script, a paused run and the window's own work keep it open; the first two say so.
bool MainWindow::CloseRefused() const {
  if (CoreBusy()) {
    platform::ShowMessage(LoadEditorString(kCoreBusyString));
    return true;
  }
  if (debugMode_) {
    platform::ShowMessage(LoadEditorString(kPausedCloseString));
    return true;
  }
  return busyBits_ != 0;
}

// Closing asks about every modified document, whatever settings the editor runs with: the views
// go with the window, and unsaved text must not go with them unasked.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (CloseRefused() || !app_.SaveAllModified()) {
    event->ignore();
    return;
  }
  KeepWorkspace();
  SaveWindowState();
  idle_.stop();
  for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
  app_.SetPerUser(true);
  event->accept();
}

}  // namespace kavolt::editor::ui
