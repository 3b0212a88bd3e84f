#include "editor/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/options_dialog.h"
#include "editor/ui/frame_placement.h"
#include "editor/ui/source_view.h"
#include "editor/view/commands.h"
#include "framework/nu/host.h"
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

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A menu entry: its command, where it goes, its text and its key.
struct MenuCommand {
  int id;
  const char* menu;
  const char* text;
  QKeySequence::StandardKey key;
  const char* otherKey;  // when no standard key fits
};

constexpr MenuCommand kMenuCommands[] = {
    {kFileNew, "&File", "&New", QKeySequence::New, nullptr},
    {kFileOpen, "&File", "&Open...", QKeySequence::Open, nullptr},
    {kFileClose, "&File", "&Close", QKeySequence::UnknownKey, nullptr},
    {kFileSave, "&File", "&Save", QKeySequence::Save, nullptr},
    {kFileSaveAs, "&File", "Save &As...", QKeySequence::UnknownKey, nullptr},
    {kFileSaveAll, "&File", "Save A&ll", QKeySequence::UnknownKey, nullptr},
    {kAppExit, "&File", "E&xit", QKeySequence::UnknownKey, nullptr},
    {kUndo, "&Edit", "&Undo", QKeySequence::Undo, nullptr},
    {kRedo, "&Edit", "&Redo", QKeySequence::UnknownKey, "Ctrl+Y"},
    {kCut, "&Edit", "Cu&t", QKeySequence::Cut, nullptr},
    {kCopy, "&Edit", "&Copy", QKeySequence::Copy, nullptr},
    {kPaste, "&Edit", "&Paste", QKeySequence::Paste, nullptr},
    {kSelectAll, "&Edit", "Select &All", QKeySequence::SelectAll, nullptr},
    {kFindCommand, "&Edit", "&Find...", QKeySequence::Find, nullptr},
    {kReplaceCommand, "&Edit", "R&eplace...", QKeySequence::UnknownKey, "Ctrl+H"},
    {kRepeatFind, "&Edit", "Find &Next", QKeySequence::UnknownKey, "F3"},
    {kToggleUnnamedBookmark, "&Edit", "Toggle &Bookmark", QKeySequence::UnknownKey, "Ctrl+F2"},
    {kNextUnnamedBookmark, "&Edit", "Ne&xt Bookmark", QKeySequence::UnknownKey, "F2"},
    {kPreviousUnnamedBookmark, "&Edit", "Pre&vious Bookmark", QKeySequence::UnknownKey, "Shift+F2"},
    {kEditorOptions, "&Tools", "&Options...", QKeySequence::UnknownKey, nullptr},
};

fs::path ToPath(const QString& text) { return fs::path(text.toStdString()); }

}  // namespace

ChildFrame::ChildFrame(EditorApp& app, EditorDocument& document, SourceView* view)
    : app_(app), document_(document), view_(view) {
  setWidget(view);
  setAttribute(Qt::WA_DeleteOnClose);
  UpdateCaption();
}

void ChildFrame::UpdateCaption() { setWindowTitle(FromUtf8(document_.DisplayTitle())); }

void ChildFrame::Discard() {
  discarding_ = true;
  delete view_;  // at once: the document goes next, and the view reads it to its end
  view_ = nullptr;
  close();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  if (discarding_) {
    QMdiSubWindow::closeEvent(event);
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

MainWindow::MainWindow(EditorApp& app, fs::path settingsPath)
    : app_(app), settingsPath_(std::move(settingsPath)) {
  setObjectName("CodeEditMainFrame");
  setWindowTitle("Code Editor");
  area_ = new QMdiArea(this);
  area_->setObjectName("childFrames");
  area_->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(area_);
  scriptNames_ = std::make_unique<HostScriptNames>(nu::Host());
  scriptScanner_ = std::make_unique<ScriptScanner>(*scriptNames_);
  BuildMenus();
  BuildStatusBar();
  connect(area_, &QMdiArea::subWindowActivated, this, [this] { UpdateIndicators(); });
  idle_.setInterval(kIdleMs);
  connect(&idle_, &QTimer::timeout, this, &MainWindow::Idle);
  idle_.start();
  app_.SetWindows(this);
}

// The views go before their documents, and both before the pane groups that the views join.
MainWindow::~MainWindow() {
  for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
  app_.SetWindows(nullptr);
}

void MainWindow::BuildMenus() {
  QToolBar* bar = addToolBar("Standard");
  bar->setObjectName("StandardBar");
  QToolBar* findBar = addToolBar("Find");
  findBar->setObjectName("FindBar");
  BuildFindBox(findBar);
  for (const MenuCommand& command : kMenuCommands) {
    QMenu* menu = nullptr;
    for (QAction* existing : menuBar()->actions()) {
      if (existing->text() == command.menu) menu = existing->menu();
    }
    if (menu == nullptr) menu = menuBar()->addMenu(command.menu);
    QAction* action = menu->addAction(command.text);
    action->setObjectName(QString("command%1").arg(command.id));
    action->setData(command.id);
    if (command.key != QKeySequence::UnknownKey) action->setShortcut(command.key);
    if (command.otherKey != nullptr) action->setShortcut(QKeySequence(command.otherKey));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    addAction(action);
    if (id == kFileNew || id == kFileOpen || id == kFileSave || id == kCut || id == kCopy ||
        id == kPaste || id == kUndo) {
      bar->addAction(action);
    }
  }
}

// The box on the tool bar: Enter searches the active view.
void MainWindow::BuildFindBox(QToolBar* bar) {
  findBox_ = new QComboBox(bar);
  findBox_->setObjectName("findBox");
  findBox_->setEditable(true);
  findBox_->setInsertPolicy(QComboBox::NoInsert);
  findBox_->setMinimumWidth(kFindBoxWidth);
  bar->addWidget(findBox_);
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
      .storeSettings = [this](const platform::IniFile& file) { StoreSettings(file); },
      .focusView =
          [this] {
            if (SourceView* view = ActiveView()) view->setFocus();
            UpdateIndicators();
          },
  };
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
  for (QAction* action : actions()) {
    const int id = action->data().toInt();
    if (id == kUndo || id == kRedo || id == kCut || id == kCopy || id == kPaste) {
      action->setEnabled(view != nullptr && view->IsCommandEnabled(id));
    }
    if (id == kFileSave || id == kFileSaveAs || id == kFileClose)
      action->setEnabled(view != nullptr);
  }
}

SourceView* MainWindow::ActiveView() const {
  auto* frame = dynamic_cast<ChildFrame*>(area_->currentSubWindow());
  return frame != nullptr && frame->HasView() ? &frame->View() : nullptr;
}

ChildFrame* MainWindow::FrameOf(const EditorDocument& document) const {
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame != nullptr && frame->HasView() && &frame->Document() == &document) return frame;
  }
  return nullptr;
}

bool MainWindow::RunCommand(int id) {
  SourceView* view = ActiveView();
  bool handled = true;
  switch (id) {
    case kFileNew:
      app_.NewDocument(DocKind::Code);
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
      SaveActive(true);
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
    case kFindCommand:
      OpenFindDialog(false);
      break;
    case kReplaceCommand:
      OpenFindDialog(true);
      break;
    default:
      handled = view != nullptr && view->RunCommand(id);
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

void MainWindow::OpenViews(EditorDocument& document) {
  auto group = std::make_unique<PaneGroup>();
  auto* view = new SourceView(document, ScannerFor(document), group.get(), 0, 0);
  paneGroups_.push_back(std::move(group));
  view->setFont(EditorFontOf());
  view->Engine().FontChanged();
  options_.ApplyTo(view->Engine());
  view->Engine().SetAutoIndent(options_.autoIndent != 0);
  auto* frame = new ChildFrame(app_, document, view);
  area_->addSubWindow(frame);
  view->SetStateListener([this] { UpdateIndicators(); });
  frame->showMaximized();
  view->setFocus();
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

void MainWindow::CloseViews(EditorDocument& document) {
  if (ChildFrame* frame = FrameOf(document)) frame->Discard();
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
    SourceView& view = frame->View();
    view.setFont(EditorFontOf());
    view.Engine().FontChanged();
    options_.ApplyTo(view.Engine());
    view.Engine().SetAutoIndent(options_.autoIndent != 0);
    view.Engine().SetScanner(ScannerFor(frame->Document()));
    view.viewport()->update();
  }
  platform::IniFile file = LoadSettings();
  options_.Save(file);
  StoreSettings(file);
}

platform::IniFile MainWindow::LoadSettings() const {
  if (auto file = platform::IniFile::Load(settingsPath_)) return std::move(*file);
  return platform::IniFile();
}

void MainWindow::StoreSettings(const platform::IniFile& file) const {
  std::error_code failure;
  fs::create_directories(settingsPath_.parent_path(), failure);
  static_cast<void>(file.Save(settingsPath_));
}

fs::path MainWindow::DialogFolder(std::string_view section) const {
  const platform::IniFile file = LoadSettings();
  if (const auto folder = file.Value(section, kFolderKey)) return fs::path(std::string(*folder));
  std::error_code failure;
  return fs::current_path(failure);
}

void MainWindow::RememberFolder(std::string_view section, const fs::path& file) {
  platform::IniFile settings = LoadSettings();
  settings.SetValue(section, kFolderKey, file.parent_path().string());
  StoreSettings(settings);
}

void MainWindow::RestoreState() {
  const platform::IniFile file = LoadSettings();
  options_.Load(file);
  const FrameGeometry geometry = LoadFrameGeometry(file, kFrameSection);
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
  platform::IniFile file = LoadSettings();
  const QRect frame = normalGeometry().isValid() ? normalGeometry() : geometry();
  SaveFrameGeometry(file, kFrameSection,
                    {.known = true,
                     .left = frame.left(),
                     .top = frame.top(),
                     .width = frame.width(),
                     .height = frame.height(),
                     .maximized = isMaximized()},
                    isMinimized());
  file.SetValue(kBarStateSection, kBarStateKey, saveState().toBase64().toStdString());
  options_.Save(file);
  StoreSettings(file);
}

// Closing asks about every modified document, whatever settings the editor runs with: the views
// go with the window, and unsaved text must not go with them unasked.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!app_.SaveAllModified()) {
    event->ignore();
    return;
  }
  SaveWindowState();
  idle_.stop();
  for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
  app_.SetPerUser(true);
  event->accept();
}

}  // namespace kavolt::editor::ui
