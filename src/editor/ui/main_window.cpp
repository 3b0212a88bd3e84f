#include "editor/ui/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>
#include <functional>
#include <iostream>
#include <string_view>

#include "editor/commands.h"
#include "editor/debug/breakpoints.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/doc/core_services.h"
#include "editor/doc/debug_host.h"
#include "editor/doc/source_commands.h"
#include "editor/doc/strings.h"
#include "editor/frame/frame_layout.h"
#include "editor/frame/window_menu.h"
#include "editor/ui/customize_dialog.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/dock_proportions.h"
#include "editor/ui/frame_placement.h"
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/printing.h"
#include "editor/ui/source_view.h"
#include "editor/view/find_support.h"
#include "framework/nu/host.h"
#include "platform/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;
using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr std::string_view kFrameSection = "CodeEditFrame";
constexpr std::string_view kBarStateSection = "BarState";
constexpr std::string_view kBarStateKey = "State";
constexpr std::string_view kFolderKey = "Folder";
constexpr int kIdleMs = 250;
constexpr std::string_view kDefaultFace = "Liberation Mono";
constexpr int kDefaultPoints = 10;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 640;
// What the status bar says while no item or button is under the pointer.
constexpr std::string_view kIdleText = "Ready";

// Host code belongs to its host, under the name the host gave it.
bool IsHostCode(SourceView& view) { return view.Document().Kind() == DocKind::HostCode; }

// The commands whose state the active view decides: the clipboard's, undo's, the unnamed
// bookmarks' (while any is set) and the repeated search's (once a search is set up).
constexpr int kViewStateCommands[] = {kUndo,
                                      kRedo,
                                      kCut,
                                      kCopy,
                                      kPaste,
                                      kNextUnnamedBookmark,
                                      kPreviousUnnamedBookmark,
                                      kClearUnnamedBookmarks,
                                      kRepeatFind};

bool IsViewStateCommand(int id) {
  return std::ranges::find(kViewStateCommands, id) != std::end(kViewStateCommands);
}

// Undo and redo name the step they would take in the menu; without a view they keep their plain
// names.
QString UndoMenuText(SourceView* view, bool redo) {
  if (view == nullptr) return redo ? "&Redo" : "&Undo";
  return ToQString(view->Engine().UndoMenuText(redo));
}

}  // namespace

MainWindow::MainWindow(EditorApp& app, const platform::forms::CommandTable& commands,
                       fs::path settingsPath, fs::path marginsPath)
    : app_(app),
      commands_(*this, commands, "command", [this](int id) { RunCommand(id); }),
      settingsPath_(std::move(settingsPath)),
      marginsPath_(std::move(marginsPath)) {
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
  AddWindowKeys();
  connect(area_, &QMdiArea::subWindowActivated, this, [this] {
    SourceView* view = ActiveView();
    if (statusAbout_ != nullptr && (view == nullptr || &view->Document() != statusAbout_))
      SetStatusText(kIdleText);
    UpdateIndicators();
  });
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

void MainWindow::SetDebugMode(bool on) {
  debugMode_ = on;
  UpdateIndicators();
}

// The status bar's panes after its message, from left to right: a blank pane 80 pixels wide, then
// the indicators that the views answer.
constexpr int kBlankPaneWidth = 80;
constexpr int kStatusIndicators[] = {kAlwaysOffIndicator, kLineEndIndicator, kReadOnlyIndicator,
                                     kOverwriteIndicator, kPositionIndicator};

// The keys of a window of many documents: Ctrl+F4 closes the active document window, as its
// window menu's Close does, and Ctrl+F6 goes to the next one.
void MainWindow::AddWindowKeys() {
  const auto addKey = [this](QKeySequence keys, std::function<void()> run) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
  };
  addKey(QKeySequence(Qt::CTRL | Qt::Key_F4), [this] {
    if (QMdiSubWindow* window = area_->activeSubWindow()) window->close();
  });
  addKey(QKeySequence(Qt::CTRL | Qt::Key_F6), [this] { area_->activateNextSubWindow(); });
}

namespace {

// What a blank indicator says, in words.
QString BlankIndicatorName(int id) {
  switch (id) {
    case kReadOnlyIndicator:
      return QStringLiteral("Writable");
    case kOverwriteIndicator:
      return QStringLiteral("Insert mode");
    case kLineEndIndicator:
      return QStringLiteral("Line ends");
    case kPositionIndicator:
      return QStringLiteral("Caret position");
    default:
      return QStringLiteral("Spare indicator");
  }
}

}  // namespace

void MainWindow::BuildStatusBar() {
  // The message is a label of its own, so that a screen reader reads it as it changes.
  statusMessage_ = new QLabel(this);
  statusMessage_->setObjectName("statusMessage");
  statusBar()->addWidget(statusMessage_, 1);
  SetStatusText(kIdleText);
  auto* blank = new QLabel(this);
  blank->setFixedWidth(kBlankPaneWidth);
  statusBar()->addPermanentWidget(blank);
  for (const int id : kStatusIndicators) {
    auto* label = new QLabel(this);
    label->setObjectName(platform::ui::ControlName(id));
    label->setEnabled(id != kAlwaysOffIndicator);
    statusBar()->addPermanentWidget(label);
    indicators_.push_back({id, label});
  }
}

void MainWindow::SetStatusText(std::string_view text, bool repaint) const {
  if (statusMessage_ == nullptr) return;
  statusAbout_ = nullptr;
  statusMessage_->setText(ToQString(text));
  statusMessage_->setAccessibleName(statusMessage_->text());
  if (repaint) statusMessage_->repaint();
}

void MainWindow::SetStatusTextAbout(const EditorDocument& document, std::string_view text) {
  SetStatusText(text, true);
  statusAbout_ = &document;
}

bool MainWindow::event(QEvent* event) {
  if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
  const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
  SetStatusText(tip.isEmpty() ? kIdleText : ToUtf8(tip));
  return true;
}

void MainWindow::UpdateIndicators() {
  SourceView* view = ActiveView();
  // An indicator is named by what it shows, as a screen reader reads it, or by what its blank
  // means; it tells a screen reader of a new name only when the name has changed.
  for (const auto& [id, label] : indicators_) {
    label->setText(view != nullptr ? ToQString(view->Engine().IndicatorText(id)) : QString());
    const QString name = label->text().isEmpty() ? BlankIndicatorName(id) : label->text();
    if (label->accessibleName() != name) label->setAccessibleName(name);
  }
  bool updateDebug = false;
  commands_.ForEach([&](int id, QAction& action) {
    if (IsViewStateCommand(id)) {
      action.setEnabled(view != nullptr && view->IsCommandEnabled(id));
    }
    if (id == kUndo || id == kRedo) action.setText(UndoMenuText(view, id == kRedo));
    if (id == kFileSave || id == kFileClose) action.setEnabled(view != nullptr);
    // The Window menu's own commands act on the child windows, while there are any.
    if (id >= kNewWindow && id <= kCloseAllWindows)
      action.setEnabled(!area_->subWindowList().isEmpty());
    if (id == kFileSaveAs) action.setEnabled(view != nullptr && !IsHostCode(*view));
    if (IsRunControlCommand(id))
      action.setEnabled(runControl_ != nullptr && (debugMode_ || id == kBreakCommand));
    if (DebugPanes::IsCommand(id)) updateDebug = true;
    if (id == kCommentCommand || id == kUncommentCommand) {
      action.setEnabled(view != nullptr && IsSourceCommandEnabled(view->Engine(), id));
    }
  });
  commands_.Check(kColouringSwitch, colouring_);
  commands_.Check(kShowWhitespaceCommand, view != nullptr && view->ShowsWhitespace());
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
    case kOpenSampleFiles:
      OpenSampleFiles();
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
      RunCustomizeSheet(*this, commands_);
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
      } else if (RunSourceCommand(view->Engine(), id, view->ShowWhitespaceState())) {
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
  UpdateCaptions();
  UpdateIndicators();
  if (closeWhenRunEnds_ && !CoreBusy()) {
    closeWhenRunEnds_ = false;
    QTimer::singleShot(0, this, &QWidget::close);  // not inside the pass that the core runs
  }
}

// The windows of a document are numbered in the order they were opened.
void MainWindow::UpdateCaptions() {
  std::vector<ChildFrame*> frames;
  std::vector<const void*> documents;
  for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame == nullptr || !frame->HasView() || frame->isHidden()) continue;  // closed
    frames.push_back(frame);
    documents.push_back(&frame->Document());
  }
  const std::vector<int> numbers = WindowNumbers(documents);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i]->SetWindowNumber(numbers[i]);
    frames[i]->UpdateCaption();
  }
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
  QFont font(options_.font.face.empty() ? ToQString(kDefaultFace) : ToQString(options_.font.face));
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
  // A quick find's text joins the find box's history.
  view->Engine().Find().SetHistorySink([this](std::string_view text) {
    ShowFindBoxHistory(AddToFindBoxHistory(FindContextOf(), text), ToQString(text));
  });
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& point) { ShowContextMenu(*view, point); });
  view->SetStateListener([this, view] {
    lastPane_ = view;
    UpdateIndicators();
  });
  return view;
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

platform::IniFile MainWindow::LoadSettings() const {
  if (auto file = platform::IniFile::Load(settingsPath_)) return std::move(*file);
  return platform::IniFile();
}

// Other editors may change the file at the same time; the lock makes them take turns.
void MainWindow::ChangeSettings(const platform::SettingsChange& change) const {
  std::error_code ignored;
  fs::create_directories(settingsPath_.parent_path(), ignored);
  if (const auto failure = platform::ChangeSettings(settingsPath_, change)) {
    SetStatusText(*failure);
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

void MainWindow::KeepFrameOnScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr || isMaximized() || isMinimized() || isFullScreen()) return;
  const QRect area = shown->availableGeometry();
  const QRect own = geometry();
  const QRect frame = frameGeometry();
  const FrameGeometry fitted =
      ui::KeepFrameOnScreen({.known = true,
                             .left = own.left(),
                             .top = own.top(),
                             .width = own.width(),
                             .height = own.height()},
                            {own.left() - frame.left(), own.top() - frame.top(),
                             frame.right() - own.right(), frame.bottom() - own.bottom()},
                            {area.left(), area.top(), area.width(), area.height()});
  const QRect place(fitted.left, fitted.top, fitted.width, fitted.height);
  if (place != own) setGeometry(place);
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
bool MainWindow::CloseRefused() {
  if (CoreBusy()) {
    platform::ShowMessage(LoadEditorString(kCoreBusyString));
    closeWhenRunEnds_ = true;  // as the message promises
    return true;
  }
  if (debugMode_) {
    platform::ShowMessage(LoadEditorString(kPausedCloseString));
    return true;
  }
  return busyBits_ != 0;
}

// Closing asks about every modified document, whatever settings the editor runs with: the views
// go with the window, and unsaved text must not go with them unasked. With nobody there to answer
// (a termination signal), nothing asks: the documents keep their texts as the log says, and the
// messages of the rest of the closing go to the log too.
void MainWindow::closeEvent(QCloseEvent* event) {
  const bool unattended = platform::ui::EndingUnattended();
  platform::Messenger* const shown = unattended ? platform::SetMessenger(nullptr) : nullptr;
  const bool refused = CloseRefused() || (!unattended && !app_.SaveAllModified());
  if (!refused) {
    if (unattended) app_.SaveUnattended(std::cerr);
    KeepWorkspace();
    SaveWindowState();
    idle_.stop();
    for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
    app_.SetPerUser(true);
  }
  if (unattended) platform::SetMessenger(shown);
  if (refused) {
    event->ignore();
  } else {
    event->accept();
  }
}

}  // namespace kavolt::editor::ui
