// The main window's output, command and workspace panes, and the commands of the workspace, of
// building and of find in files.

#include <fmt/format.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include "editor/dialogs/find_in_files_dialog.h"
#include "editor/doc/core_services.h"
#include "editor/doc/strings.h"
#include "editor/frame/frame_layout.h"
#include "editor/ui/command_pane.h"
#include "editor/ui/frame_placement.h"
#include "editor/ui/main_window.h"
#include "editor/ui/output_pane.h"
#include "editor/ui/source_view.h"
#include "editor/ui/workspace_pane.h"
#include "platform/files.h"
#include "platform/forms/localized.h"
#include "platform/messages.h"
#include "platform/ui/escape_watch.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace fs = std::filesystem;

// The range's ids that neither the run control, building nor the window take: the workspace's
// elements answer them.
constexpr bool IsElementCommand(int id) {
  return (id >= kFirstWorkspaceCommand && id <= kLastWorkspaceCommand) || id == 41745 ||
         id == 41754 || (id >= 41757 && id <= 41759) ||
         (id > kStopRunningScript && id <= kLastBuildCommand);
}

constexpr std::string_view kSourceSection = "KavoltC";
constexpr std::string_view kOpenAddedKey = "OpenAddedFiles";
constexpr std::string_view kAddOpenedKey = "AddOpenedFiles";
constexpr std::string_view kListSeparator = " ";
constexpr char kSampleFolder[] = "samples";  // in the shipped files
constexpr int kReachSlack = 3;
constexpr int kBusyRunning = 0x1;
constexpr char kUntitledWorkspace[] = "Untitled.kws";  // the core's default workspace
// Beside a workspace, the files that were open with it.
constexpr char kOpenListExtension[] = ".kwo";
constexpr std::string_view kTitleSuffix = " - Code Editor";
constexpr char kWorkspaceFilter[] = "Workspaces (*.kws);;All files (*)";
constexpr char kSourceFilter[] =
    "Kavolt C and Scrivel files (*.c *.h *.cpp *.kgs *.kch);;All files (*)";
constexpr std::string_view kSaveQuestion = "The workspace has changed. Save it?";
constexpr std::string_view kSaveAnswers[] = {"Yes", "No", "Cancel"};
constexpr int kSaveIt = 0;
constexpr int kDropIt = 1;
constexpr char kHeaderFormat[] = "Searching for '%1'...\n";
constexpr char kNotFoundFormat[] = "'%1' was not found.\n";
constexpr char kSummaryFormat[] = "%1 occurrence(s) found.\n";

using platform::forms::kSeparatorItem;
using platform::forms::MenuItem;

constexpr MenuItem kWorkspaceMenu[] = {
    {"&New Workspace", kNewWorkspace},
    {"&Open Workspace...", kOpenWorkspace},
    {"&Save Workspace", kSaveWorkspace},
    {"Save Workspace &As...", kSaveWorkspaceAs},
    kSeparatorItem,
    {"Add Ac&tive File", kAddActiveFile},
    {"Add &Files to Folder...", kAddFilesCommand},
    {"&Remove from Workspace", kRemoveFileCommand},
    {"Show &Paths", kPathDisplayCommand},
    {"Op&en File", kOpenFileCommand},
};

constexpr MenuItem kBuildMenu[] = {
    {"&Compile", kCompile},
    {"&Build", kBuild},
    {"&Rebuild All", kRebuildAll},
    kSeparatorItem,
    {"Stop the Running &Script", kStopRunningScript},
};

// The menus that follow the View menu.
constexpr MenuItem kWorkMenus[] = {
    {"Wor&kspace", platform::forms::kMenuSeparator, kWorkspaceMenu},
    {"&Build", platform::forms::kMenuSeparator, kBuildMenu},
};

std::string Buffer() { return std::string(abi::kTextCapacity, '\0'); }

fs::path WorkspaceFile() {
  const abi::EditorServicesTable* services = CoreServices();
  if (services == nullptr) return {};
  std::string file = Buffer();
  services->workspaceFile(services->self, file.data());
  return platform::PathFromText(file.c_str());
}

bool WorkspaceModified() {
  const abi::EditorServicesTable* services = CoreServices();
  return services != nullptr && services->workspaceModified(services->self) != 0;
}

// Compared as the file system names them, so that two spellings of one file are one file.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

// The core's search, which the user stops with the core's break or with Esc.
class WatchedSearcher final : public FileSearcher {
 public:
  void Search(const fs::path& file, std::string_view text, std::int32_t flags,
              std::vector<FileHit>& hits) override {
    core_.Search(file, text, flags, hits);
  }
  bool BreakRequested() override { return core_.BreakRequested() || escape_.Pressed(); }

 private:
  CoreFileSearcher core_;
  platform::ui::EscapeWatch escape_;
};

}  // namespace

platform::forms::Menu WorkMenus() { return kWorkMenus; }

void MainWindow::BuildWorkPanes() {
  platform::ui::AddMenuBarItems(*menuBar(), kWorkMenus, commands_.ForMenus());
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("pane%1").arg(kOutputPane))) {
    output_ = new OutputEdit([this](const JumpTarget& target) {
      app_.OpenSourceFile(target.file, target.line);
      Idle();
    });
    output_->setObjectName(QStringLiteral("outputEdit"));
    output_->setAccessibleName(ToQString(PaneTitle(kOutputPane)));
    delete dock->widget();
    dock->setWidget(output_);
  }
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("pane%1").arg(kCommandPane))) {
    commandPane_ = new CommandPane([this] { return debugMode_; },
                                   [this](bool on) { SetBusyBits(kBusyRunning, on); });
    commandPane_->setAccessibleName(ToQString(PaneTitle(kCommandPane)));
    delete dock->widget();
    dock->setWidget(commandPane_);
  }
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("pane%1").arg(kWorkspacePane))) {
    WorkspaceTree::Context context{
        .blocked = [this] { return CoreBusy() || debugMode_; },
        .open = [this](const fs::path& file) { return app_.OpenOrLaunch(file, -1); },
        .chooseFiles = [this] { return ChooseWorkspaceFiles(); },
    };
    workspaceTree_ = new WorkspaceTree(std::move(context));
    workspaceTree_->setAccessibleName(ToQString(PaneTitle(kWorkspacePane)));
    connect(workspaceTree_, &QTreeWidget::itemSelectionChanged, this,
            [this] { UpdateIndicators(); });
    delete dock->widget();
    dock->setWidget(workspaceTree_);
  }
  UpdateWorkspaceTitle();
}

void MainWindow::RefreshWorkspace() {
  if (workspaceTree_ != nullptr) workspaceTree_->Fill();
}

void MainWindow::UpdateWorkspaceTitle() {
  const fs::path file = WorkspaceFile();
  const std::string title =
      file.empty() ? std::string("Code Editor") : file.stem().string() + std::string(kTitleSuffix);
  setWindowTitle(ToQString(title));
}

void MainWindow::ShowPane(int id) {
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("pane%1").arg(id))) {
    if (dock->isHidden()) dock->show();
  }
}

void MainWindow::AppendOutput(std::string_view text) {
  if (output_ == nullptr) return;
  ShowPane(kOutputPane);
  output_->Append(text);
}

void MainWindow::ClearOutput() {
  if (output_ != nullptr) output_->clear();
}

void MainWindow::SetBusyBits(int bits, bool on) {
  busyBits_ = on ? (busyBits_ | bits) : (busyBits_ & ~bits);
}

ChosenFiles MainWindow::ChooseFiles(const QString& title, const fs::path& folder,
                                    const QString& option, bool optionOn) {
  QFileDialog dialog(this, title, ToQString(folder.string()), ToQString(kSourceFilter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QCheckBox* box = nullptr;
  if (!option.isEmpty()) {
    box = new QCheckBox(option, &dialog);
    box->setObjectName(QStringLiteral("fileOption"));
    box->setChecked(optionOn);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  }
  ChosenFiles chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.files.emplace_back(ToUtf8(file));
  chosen.boxTicked = box != nullptr && box->isChecked();
  return chosen;
}

// The option is remembered in the settings, as is the folder.
ChosenFiles MainWindow::ChooseWorkspaceFiles() {
  const bool open = LoadSettings().Value(kSourceSection, kOpenAddedKey).value_or("0") == "1";
  const ChosenFiles chosen =
      ChooseFiles(QStringLiteral("Add Files to Folder"), DialogFolder(kSourceSection),
                  QStringLiteral("&Open the files as well"), open);
  KeepFileChoice(chosen, kOpenAddedKey);
  return chosen;
}

void MainWindow::KeepFileChoice(const ChosenFiles& chosen, std::string_view optionKey) {
  if (chosen.files.empty()) return;
  ChangeSettings([&](platform::IniFile& stored) {
    stored.SetValue(kSourceSection, optionKey, chosen.boxTicked ? "1" : "0");
  });
  RememberFolder(kSourceSection, chosen.files.front());
}

// Files that the workspace holds already are named once, together.
void MainWindow::OpenFiles() {
  const bool add = LoadSettings().Value(kSourceSection, kAddOpenedKey).value_or("0") == "1";
  const ChosenFiles chosen = ChooseFiles(QStringLiteral("Open"), DialogFolder(kSourceSection),
                                         QStringLiteral("&Add the files to the workspace"), add);
  std::string listed;
  for (const fs::path& file : chosen.files) {
    app_.OpenOrLaunch(file, -1);
    if (chosen.boxTicked && AddToWorkspace(file) == AddOutcome::Listed)
      listed += file.filename().string().append(kListSeparator);
  }
  if (!listed.empty()) {
    platform::ShowNotice(
        platform::Gravity::Information, {},
        platform::forms::FormatPrintf(LoadEditorString(kAlreadyInWorkspaceString), {listed}));
  }
  if (chosen.boxTicked) RefreshWorkspace();
  KeepFileChoice(chosen, kAddOpenedKey);
}

void MainWindow::OpenSampleFiles() {
  const ChosenFiles chosen =
      ChooseFiles(QStringLiteral("Open Sample Files"),
                  CoreFolderOf(abi::CoreFolder::Program) / kSampleFolder, {}, false);
  for (const fs::path& file : chosen.files) app_.OpenOrLaunch(file, -1);
}

bool MainWindow::RunWorkCommand(int id) {
  switch (id) {
    case kFindInFilesCommand:
      RunFindInFiles();
      return true;
    case kNewWorkspace:
    case kOpenWorkspace:
      if (!CoreBusy() && !debugMode_) SwitchWorkspace(id == kOpenWorkspace);
      return true;
    case kSaveWorkspace:
      SaveWorkspace(false);
      return true;
    case kSaveWorkspaceAs:
      if (!CoreBusy() && !debugMode_) SaveWorkspace(true);
      return true;
    case kBuild:
    case kRebuildAll:
    case kCompile:
      if (!CoreBusy() && !debugMode_) Build(id);
      return true;
    case kAddActiveFile:
      AddActiveFile();
      return true;
    case kStopRunningScript:
      if (!CoreBusy()) return true;
      RequestCoreStop();
      // A run paused in the editor would see the request only when it went on: it stops now.
      if (debugMode_ && runControl_) runControl_(kStopCommand);
      return true;
    default:
      break;
  }
  if (IsElementCommand(id)) {
    if (workspaceTree_ != nullptr) workspaceTree_->RunCommand(id);
    return true;
  }
  return false;
}

void MainWindow::UpdateWorkCommands() {
  const bool free = !CoreBusy() && !debugMode_;
  commands_.ForEach([&](int id, QAction& action) {
    if (id == kNewWorkspace || id == kOpenWorkspace || id == kSaveWorkspaceAs || id == kBuild ||
        id == kRebuildAll || id == kCompile) {
      action.setEnabled(free && CoreServices() != nullptr);
    }
    if (id == kSaveWorkspace || id == kFindInFilesCommand)
      action.setEnabled(CoreServices() != nullptr);
    if (id == kAddActiveFile) action.setEnabled(ActiveFileToAdd().has_value());
    if (id == kStopRunningScript) action.setEnabled(CoreBusy());
    if (IsElementCommand(id)) {
      const bool handled = workspaceTree_ != nullptr && workspaceTree_->UpdateCommand(id, action);
      if (!handled || (id == kRemoveFileCommand && !free)) action.setEnabled(false);
    }
  });
}

fs::path OpenListOf(const fs::path& workspace) {
  return fs::path(workspace).replace_extension(kOpenListExtension);
}

// The open files, the active one last, go with the workspace.
void MainWindow::SaveOpenFiles() {
  const fs::path workspace = WorkspaceFile();
  if (workspace.empty()) return;
  const fs::path list = OpenListOf(workspace);
  SourceView* view = ActiveView();
  const auto rectOf = [this](EditorDocument& document) {
    ChildFrame* frame = FrameOf(document);
    if (frame == nullptr) return std::string();
    const QRect area =
        frame->normalGeometry().isValid() ? frame->normalGeometry() : frame->geometry();
    return fmt::format("{},{},{},{}", area.left(), area.top(), area.right(), area.bottom());
  };
  const auto* frame = area_->currentSubWindow();
  std::error_code ignored;
  fs::create_directories(list.parent_path(), ignored);
  const auto failure = platform::ChangeSettings(list, [&](platform::IniFile& store) {
    app_.SaveOpenFileList(store, view != nullptr ? &view->Document() : nullptr, rectOf,
                          frame != nullptr && frame->isMaximized());
  });
  if (failure) platform::ShowMessage("Cannot keep the list of open files: " + *failure);
}

// The files that were open with the workspace come back in their windows' places, the last one
// maximised when a window was. A place whose part inside the area is lower than a title bar would
// leave the window out of reach: the window stays where it opened.
void MainWindow::RestoreOpenFiles() {
  const auto store = platform::IniFile::Load(OpenListOf(WorkspaceFile()));
  if (!store) return;
  bool maximised = false;
  const std::vector<EditorApp::RestoredFile> restored =
      app_.RestoreOpenFileList(*store, &maximised);
  const QRect client = area_->viewport()->rect();
  const int reachable = style()->pixelMetric(QStyle::PM_TitleBarHeight) - kReachSlack;
  ChildFrame* last = nullptr;
  for (const EditorApp::RestoredFile& file : restored) {
    ChildFrame* frame = FrameOf(*file.document);
    if (frame == nullptr) continue;
    last = frame;
    const FrameGeometry stored = ParseChildPlace(file.rect);
    if (!stored.known) continue;
    const QRect place(stored.left, stored.top, stored.width, stored.height);
    if (place.intersected(client).height() < reachable) continue;
    frame->showNormal();
    frame->setGeometry(place);
  }
  if (maximised && last != nullptr) last->showMaximized();
}

// Asks to save a changed workspace: false on Cancel, which keeps it open.
bool MainWindow::SaveChangedWorkspace() {
  if (!WorkspaceModified()) return true;
  const std::optional<int> answer = platform::AskUser(kSaveQuestion, kSaveAnswers);
  if (answer == kDropIt) return true;
  return answer == kSaveIt && SaveWorkspace(false);
}

void MainWindow::SwitchWorkspace(bool open) {
  fs::path file;
  if (open) {
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Workspace"), ToQString(WorkspaceFile().parent_path().string()),
        ToQString(kWorkspaceFilter));
    if (chosen.isEmpty()) return;
    file = fs::path(ToUtf8(chosen));
    if (SameFile(file, WorkspaceFile())) return;
  }
  if (!SaveChangedWorkspace() || !app_.SaveAllModified()) return;
  SaveOpenFiles();
  for (EditorDocument* document : app_.Documents()) app_.CloseDocument(*document);
  const abi::EditorServicesTable* services = CoreServices();
  std::string reason = Buffer();
  const std::int32_t done =
      open ? services->openWorkspace(services->self, file.string().c_str(), reason.data())
           : services->newWorkspace(services->self, nullptr, reason.data());
  if (done == 0) platform::ShowMessage(reason.c_str());
  UpdateWorkspaceTitle();
  if (workspaceTree_ != nullptr) workspaceTree_->Fill();
  if (open && done != 0) RestoreOpenFiles();
}

bool MainWindow::SaveWorkspace(bool askName) {
  const abi::EditorServicesTable* services = CoreServices();
  if (services == nullptr) return false;
  const fs::path current = WorkspaceFile();
  const bool untitled = current.filename() == kUntitledWorkspace;
  fs::path file = current;
  if (askName || (WorkspaceModified() && untitled)) {
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Workspace As"),
                                     ToQString(current.string()), ToQString(kWorkspaceFilter));
    if (chosen.isEmpty()) return false;
    file = fs::path(ToUtf8(chosen));
  }
  std::string reason = Buffer();
  if (services->saveWorkspace(services->self, file.string().c_str(), reason.data()) == 0) {
    platform::ShowMessage(reason.c_str());
    return false;
  }
  UpdateWorkspaceTitle();
  SaveOpenFiles();
  if (workspaceTree_ != nullptr) workspaceTree_->Rebuild(0);
  return true;
}

// Kept as it is when the window closes, in the workspace's own file, with its open files.
void MainWindow::KeepWorkspace() {
  const abi::EditorServicesTable* services = CoreServices();
  if (services == nullptr) return;
  SaveOpenFiles();
  if (!WorkspaceModified()) return;
  std::string reason = Buffer();
  if (services->saveWorkspace(services->self, nullptr, reason.data()) == 0)
    platform::ShowMessage(reason.c_str());
}

// This core has no compiler: the output pane says so.
void MainWindow::Build(int id) {
  ShowPane(kOutputPane);
  SourceView* view = ActiveView();
  fs::path target = WorkspaceFile();
  if (id == kCompile) {
    if (view == nullptr) return;
    if (view->Document().IsModified()) view->Document().DoFileSave();
    target = view->Document().PathName();
  } else if (!app_.SaveAllDocuments(false)) {
    return;
  }
  const abi::EditorServicesTable* services = CoreServices();
  const abi::WorkspaceTable* table = services->workspace;
  if (id != kCompile && AskElement(*table, table->root(table->self), id,
                                   abi::CommandMode::Execute) == abi::kCommandHandled) {
    if (workspaceTree_ != nullptr) workspaceTree_->Rebuild(0);
    return;
  }
  std::string reason = Buffer();
  services->compile(services->self, target.string().c_str(), reason.data());
  AppendOutput(target.filename().string() + ": " + reason.c_str() + "\n");
}

std::optional<fs::path> MainWindow::ActiveFileToAdd() const {
  const abi::EditorServicesTable* services = CoreServices();
  SourceView* view = ActiveView();
  if (services == nullptr || view == nullptr || view->Document().IsModified()) return std::nullopt;
  const fs::path path = view->Document().PathName();
  if (path.empty()) return std::nullopt;
  std::error_code error;
  const fs::path full = fs::absolute(path, error);
  const abi::WorkspaceTable* table = services->workspace;
  if (table->findFile(table->self, full.string().c_str()) != 0) return std::nullopt;
  return full;
}

// Into the folder selected in the tree, else the workspace's first folder.
void MainWindow::AddActiveFile() {
  const std::optional<fs::path> file = ActiveFileToAdd();
  if (!file) return;
  const abi::WorkspaceTable* table = CoreServices()->workspace;
  abi::ElementHandle folder = 0;
  if (workspaceTree_ != nullptr) folder = workspaceTree_->SelectedFolder();
  if (folder == 0) {
    abi::ElementHandle first = 0;
    table->children(table->self, table->root(table->self), &first, 1);
    folder = first;
  }
  if (folder == 0 || table->addFile(table->self, folder, file->string().c_str()) == 0) {
    platform::ShowMessage("The file could not be added to the workspace: it needs a folder.");
    return;
  }
  if (workspaceTree_ != nullptr) workspaceTree_->Rebuild(1);
}

void MainWindow::RunFindInFiles() {
  SourceView* view = ActiveView();
  FindInFilesContext context{
      .loadSettings = [this] { return LoadSettings(); },
      .changeSettings = [this](const platform::SettingsChange& change) { ChangeSettings(change); },
      .selectedWord = view != nullptr ? view->Engine().Find().PrepareFind(0).text : std::string(),
      .findBoxText = findBox_ != nullptr ? ToUtf8(findBox_->currentText()) : std::string(),
      .defaultFolder = CoreFolderOf(abi::CoreFolder::Default),
      .chooseFolder = [this](const fs::path& start) -> std::optional<fs::path> {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder"),
                                                                 ToQString(start.string()));
        if (folder.isEmpty()) return std::nullopt;
        return fs::path(ToUtf8(folder));
      },
  };
  platform::forms::Form form;
  FindInFilesPresenter presenter(std::move(context));
  platform::ui::FormDialog dialog(FindInFilesDialogTemplate(), form, presenter, this);
  dialog.setObjectName(QStringLiteral("findInFiles"));
  platform::ui::RegisterForScreenshot(dialog, "editor-find-in-files");
  if (dialog.RunModal() != platform::forms::kOk || !presenter.Request()) return;
  SearchInFiles(*presenter.Request());
}

void MainWindow::SearchInFiles(const FindInFilesRequest& request) {
  if (output_ == nullptr) return;
  ShowPane(kOutputPane);
  output_->clear();
  const QString text = ToQString(request.text);
  output_->Append(ToUtf8(ToQString(kHeaderFormat).arg(text)));
  WatchedSearcher searcher;
  FolderSearch search(searcher, [this](const std::string& line) { output_->Append(line); });
  const int hits = search.Run(request.folder, request.patterns, request.text, request.flags);
  const QString last =
      hits == 0 ? ToQString(kNotFoundFormat).arg(text) : ToQString(kSummaryFormat).arg(hits);
  output_->Append(ToUtf8(last));
}

}  // namespace kavolt::editor::ui
