#include "core/ui/frames.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <string>

#include "core/core.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "core/ui/app.h"
#include "core/ui/command_window.h"
#include "core/ui/commands.h"
#include "core/ui/doc_templates.h"
#include "core/ui/matrix_dimensions.h"
#include "coreutil/interface_language.h"
#include "coreutil/progress.h"
#include "platform/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/command_actions.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::core::ui {
namespace {

// The main window that shows the status line, while one does.
CMainFrame* statusFrame = nullptr;

using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 640;
// A plug-in's window may close a turn after it is asked, once its own questions are answered;
// until then the main window waits, and looks again at this interval while a question is up.
constexpr int kTurnsForOtherWindows = 2;
constexpr std::chrono::milliseconds kQuestionPoll{50};

// A question whose answer loses data, asked so that no key typed before it shows answers it, with
// the answer at `keeping` as the one that Enter gives: No of Yes, No and Cancel, or Cancel of Yes
// and Cancel.
constexpr std::size_t kNo = 1;
constexpr std::size_t kCancelled = 1;
std::optional<int> AskWithoutTypedAhead(std::string_view question,
                                        std::span<const std::string_view> answers,
                                        std::size_t keeping);

// ---- What the commands work on ----

CKUWksView* WorksheetView(const CMainFrame& frame) {
  CChildFrame* child = frame.ActiveChild();
  return child ? dynamic_cast<CKUWksView*>(&child->View()) : nullptr;
}

Worksheet* ActiveSheet(const CMainFrame& frame) {
  CKUWksView* view = WorksheetView(frame);
  return view ? &view->Model().Sheet() : nullptr;
}

CKUNotesView* NotesView(const CMainFrame& frame) {
  CChildFrame* child = frame.ActiveChild();
  return child ? dynamic_cast<CKUNotesView*>(&child->View()) : nullptr;
}

template <class T>
T* ActiveWindowOf(const CMainFrame& frame) {
  CChildFrame* child = frame.ActiveChild();
  return child ? dynamic_cast<T*>(child->Document().GetWindow()) : nullptr;
}

// The selected columns of the active worksheet, counted from 1.
std::vector<int> SelectedColumns(const CMainFrame& frame) {
  std::vector<int> columns;
  const Worksheet* sheet = ActiveSheet(frame);
  if (sheet == nullptr) return columns;
  const auto& selection = sheet->selection;
  for (int number = selection.firstColumn; number > 0 && number <= selection.lastColumn; ++number) {
    if (number <= sheet->ColumnCount()) columns.push_back(number);
  }
  return columns;
}

const Dataset* SelectedDataset(const CMainFrame& frame) {
  const auto columns = SelectedColumns(frame);
  return columns.empty() ? nullptr : ActiveSheet(frame)->DataAt(columns.front());
}

// ---- The commands ----

void RunIn(CMainFrame& frame, const std::string& statement) {
  frame.Commands().Run(statement, "menu");
}

void NewWorksheet(CMainFrame& frame) {
  const std::string name = frame.App().GetCore().GetProject().FreeWindowName("Data");
  RunIn(frame, "newsheet " + name + " A B");
}

void NewGraph(CMainFrame& frame) { RunIn(frame, "win -t plot"); }

void NewMatrix(CMainFrame& frame) {
  const std::string name = frame.App().GetCore().GetProject().FreeWindowName("Matrix");
  RunIn(frame, "win -t matrix matrix " + name);
}

void NewNotes(CMainFrame& frame) {
  if (const auto* notes = frame.App().TemplateById(kNotesTemplate)) frame.NewOwnDocument(*notes);
}

void RunScript(CMainFrame& frame) {
  QFileDialog dialog(&frame, QStringLiteral("Run Script"), {},
                     QStringLiteral("Scripts (*.kgs);;All files (*)"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  platform::ui::ShowFileColumnsWhole(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  frame.Commands().RunFile(ToUtf8(dialog.selectedFiles().front()));
}

// The command brings the keys to the Statement line from wherever they are, showing the pane
// where it is hidden; where they are there already, it hides the pane.
void ToggleCommandWindow(CMainFrame& frame) {
  QWidget* dock = frame.Commands().parentWidget();
  const QWidget* focus = QApplication::focusWidget();
  if (dock->isVisible() && focus != nullptr && frame.Commands().isAncestorOf(focus)) {
    return dock->hide();
  }
  frame.Commands().FocusStatement();
}

void PlotScatter(CMainFrame& frame) { RunIn(frame, "worksheet -p"); }

bool HasSelectedY(const CMainFrame& frame) {
  const Worksheet* sheet = ActiveSheet(frame);
  if (sheet == nullptr) return false;
  const auto columns = SelectedColumns(frame);
  return std::any_of(columns.begin(), columns.end(),
                     [&](int number) { return sheet->ColumnAt(number)->role == ColumnRole::Y; });
}

void AddColumn(CMainFrame& frame) {
  if (Worksheet* sheet = ActiveSheet(frame)) sheet->AddColumn();
  frame.SyncWindows();
}

void SetRole(CMainFrame& frame, ColumnRole role) {
  Worksheet* sheet = ActiveSheet(frame);
  for (int number : SelectedColumns(frame)) sheet->SetRole(number, role);
  frame.SyncWindows();
}

void DescriptiveStatistics(CMainFrame& frame) {
  const std::string name = std::string(SelectedDataset(frame)->Name());
  RunIn(frame, "stat.ds.data$ = " + name +
                   "; stat.ds.more = 1; stat.ds()\n"
                   "type " +
                   name +
                   ": N = $(stat.ds.size), mean = $(stat.ds.mean), "
                   "SD = $(stat.ds.sd), min = $(stat.ds.min), max = $(stat.ds.max)");
}

// Prints the line with the usual standard errors, which are scaled by the scatter, and leaves the
// statistics object's choice of errors as the user had it.
void FitLinear(CMainFrame& frame) {
  const std::string name = std::string(SelectedDataset(frame)->Name());
  RunIn(frame, "fitlinearerr = stat.chisqrerr; stat.chisqrerr = 1; stat.data$ = " + name +
                   "; stat.lr(); stat.chisqrerr = fitlinearerr; del -v fitlinearerr\n"
                   "type " +
                   name +
                   ": A = $(stat.lr.a) +- $(stat.lr.ase), "
                   "B = $(stat.lr.b) +- $(stat.lr.bse) (standard errors)");
}

void OpenCurveFitter(CMainFrame& frame) { RunIn(frame, "zave.control()"); }
void OpenCodeEditor(CMainFrame& frame) { RunIn(frame, "editor.open()"); }
void OpenDatabaseQuery(CMainFrame& frame) { RunIn(frame, "db.editsql()"); }

void RescaleAxes(CMainFrame& frame) { RunIn(frame, "layer -a"); }

void SetMatrixDimensions(CMainFrame& frame) {
  const Matrix* matrix = ActiveWindowOf<Matrix>(frame);
  const auto size = AskMatrixDimensions(matrix->Rows(), matrix->Columns(), &frame);
  if (size)
    RunIn(frame,
          "matrix -ps dim " + std::to_string(size->rows) + " " + std::to_string(size->columns));
}

// The selected text or cells, or the picture of the graph.
void CopyCells(CMainFrame& frame) {
  if (CKUNotesView* notes = NotesView(frame)) return notes->copy();
  if (CKUWksView* sheet = WorksheetView(frame)) return sheet->CopySelection();
  QApplication::clipboard()->setPixmap(frame.ActiveChild()->View().Widget().grab());
}

// Erases the selected cells through the path that a typed empty cell takes.
void ClearCells(CMainFrame& frame) {
  CKUWksView* view = WorksheetView(frame);
  const QModelIndexList cells = view->selectionModel()->selectedIndexes();
  for (const QModelIndex& cell : cells) view->model()->setData(cell, QString(), Qt::EditRole);
}

void SelectAll(CMainFrame& frame) {
  if (CKUNotesView* notes = NotesView(frame)) return notes->selectAll();
  if (CKUWksView* view = WorksheetView(frame)) view->selectAll();
}

void CloseActive(CMainFrame& frame) {
  if (CChildFrame* child = frame.ActiveChild()) child->close();
}

// The minimised windows go in a row along the bottom of the area, left to right in the order
// they were made, and a full row goes on above it.
void ArrangeIcons(CMainFrame& frame) {
  const QRect area = frame.Area().viewport()->rect();
  int x = 0;
  int bottom = area.bottom() + 1;
  for (CChildFrame* child : frame.Children()) {
    if (!child->isMinimized()) continue;
    const QSize icon = child->size();
    if (x > 0 && x + icon.width() > area.width()) {
      x = 0;
      bottom -= icon.height();
    }
    child->move(x, bottom - icon.height());
    x += icon.width();
  }
}

std::string WindowCount(std::size_t count) {
  return count == 1 ? std::string("1 window") : std::to_string(count) + " windows";
}

// One question for all the windows, which then close without asking each.
void CloseAll(CMainFrame& frame) {
  const std::vector<CChildFrame*> children = frame.Children();
  if (!frame.WindowsWithData().empty()) {
    const std::string question =
        "Close all " + WindowCount(children.size()) + " and delete their data?";
    constexpr std::string_view kYesCancel[] = {"Yes", "Cancel"};
    if (AskWithoutTypedAhead(question, kYesCancel, kCancelled) != 0) return;
  }
  frame.CloseAgreed(children);
}

void About(CMainFrame&) {
  platform::AskUser("About Kavolt", "Kavolt 1.0\nGraphs, fits and statistics", {});
}

void ToggleToolBar(CMainFrame& frame) {
  for (auto* bar : frame.findChildren<QToolBar*>()) bar->setVisible(!bar->isVisible());
}

void ToggleStatusBar(CMainFrame& frame) {
  frame.statusBar()->setVisible(!frame.statusBar()->isVisible());
}

bool Always(const CMainFrame&) { return true; }
bool OnWorksheet(const CMainFrame& frame) { return ActiveSheet(frame) != nullptr; }
bool OnColumns(const CMainFrame& frame) { return !SelectedColumns(frame).empty(); }
bool OnGraph(const CMainFrame& frame) { return ActiveWindowOf<Graph>(frame) != nullptr; }
bool OnMatrix(const CMainFrame& frame) { return ActiveWindowOf<Matrix>(frame) != nullptr; }
bool OnNotes(const CMainFrame& frame) { return NotesView(frame) != nullptr; }
bool OnChild(const CMainFrame& frame) { return frame.ActiveChild() != nullptr; }
bool OnCells(const CMainFrame& frame) {
  return OnNotes(frame) || (OnWorksheet(frame) && ActiveSheet(frame)->selection.firstRow > 0);
}
bool OnTextOrSheet(const CMainFrame& frame) { return OnNotes(frame) || OnWorksheet(frame); }

struct Command {
  CommandId id;
  void (*run)(CMainFrame&);
  bool (*available)(const CMainFrame&);
  const char* shortcut = nullptr;
};

const Command kCommands[] = {
    {CommandId::NewWorksheet, NewWorksheet, Always, "Ctrl+N"},
    {CommandId::NewGraph, NewGraph, Always},
    {CommandId::NewMatrix, NewMatrix, Always},
    {CommandId::NewNotes, NewNotes, Always},
    {CommandId::RunScript, RunScript, Always},
    {CommandId::CommandWindow, ToggleCommandWindow, Always, "Alt+3"},
    {CommandId::CurveFitter, OpenCurveFitter, Always},
    {CommandId::CodeEditor, OpenCodeEditor, Always},
    {CommandId::DatabaseQuery, OpenDatabaseQuery, Always},
    {CommandId::PlotScatter, PlotScatter, HasSelectedY},
    {CommandId::AddColumn, AddColumn, OnWorksheet},
    {CommandId::SetAsX, [](CMainFrame& f) { SetRole(f, ColumnRole::X); }, OnColumns},
    {CommandId::SetAsY, [](CMainFrame& f) { SetRole(f, ColumnRole::Y); }, OnColumns},
    {CommandId::SetAsYError, [](CMainFrame& f) { SetRole(f, ColumnRole::YError); }, OnColumns},
    {CommandId::DescriptiveStatistics, DescriptiveStatistics, OnColumns},
    {CommandId::FitLinear, FitLinear, OnColumns},
    {CommandId::RescaleAxes, RescaleAxes, OnGraph},
    {CommandId::MatrixDimensions, SetMatrixDimensions, OnMatrix},
    {CommandId::CloseAllWindows, CloseAll, OnChild},
    {CommandId::EditClear, ClearCells,
     [](const CMainFrame& f) { return OnWorksheet(f) && OnCells(f); }, "Del"},
    {CommandId::EditCopy, CopyCells, [](const CMainFrame& f) { return OnCells(f) || OnGraph(f); },
     "Ctrl+C"},
    {CommandId::EditCut, [](CMainFrame& f) { NotesView(f)->cut(); }, OnNotes, "Ctrl+X"},
    {CommandId::EditPaste, [](CMainFrame& f) { NotesView(f)->paste(); }, OnNotes, "Ctrl+V"},
    {CommandId::EditSelectAll, SelectAll, OnTextOrSheet, "Ctrl+A"},
    {CommandId::EditUndo, [](CMainFrame& f) { NotesView(f)->undo(); }, OnNotes, "Ctrl+Z"},
    {CommandId::FileClose, CloseActive, OnChild},
    {CommandId::WindowCascade, [](CMainFrame& f) { f.Area().cascadeSubWindows(); }, OnChild},
    {CommandId::WindowTile, [](CMainFrame& f) { f.Area().tileSubWindows(); }, OnChild},
    {CommandId::WindowArrange, ArrangeIcons, OnChild},
    {CommandId::AppAbout, About, Always},
    {CommandId::AppExit, [](CMainFrame& f) { f.close(); }, Always},
    {CommandId::ViewToolBar, ToggleToolBar, Always},
    {CommandId::ViewStatusBar, ToggleStatusBar, Always},
};

const Command* FindCommand(CommandId id) {
  for (const auto& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

bool ShowsCheck(CommandId id) {
  return id == CommandId::ViewToolBar || id == CommandId::ViewStatusBar ||
         id == CommandId::CommandWindow;
}

// The main frame's commands, registered once for every main frame of the process.
const platform::forms::CommandTable& MainFrameCommands() {
  static const platform::forms::CommandTable table = [] {
    platform::forms::CommandTable made;
    for (const Command& command : kCommands) {
      made.Add({.id = static_cast<int>(command.id),
                .prompt = std::string(PromptOf(command.id)),
                .key = command.shortcut != nullptr ? command.shortcut : "",
                .checkable = ShowsCheck(command.id)});
    }
    return made;
  }();
  return table;
}

constexpr CommandId kToolBar[] = {
    CommandId::NewWorksheet, CommandId::NewGraph,  CommandId::NewMatrix,    CommandId::NewNotes,
    CommandId::Separator,    CommandId::RunScript, CommandId::CommandWindow};

// A question that deletes data takes its answer from a key only once its box has shown, has the
// focus, and has let the keys that were already on their way go by: a key typed before it showed,
// meant for the window that was in front, must not answer it. Its buttons answer at any time.
class TypedAheadGuard : public QObject {
 public:
  TypedAheadGuard() { QApplication::instance()->installEventFilter(this); }
  ~TypedAheadGuard() override { QApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowActivate:
        if (qobject_cast<QMessageBox*>(watched) != nullptr && !activated_) {
          activated_ = true;
          QTimer::singleShot(0, this, [this] { ready_ = true; });
        }
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        return !ready_ && InQuestion(watched);
      default:
        return false;
    }
  }

 private:
  static bool InQuestion(QObject* object) {
    for (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr;
         widget = widget->parentWidget()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr) return true;
    }
    return false;
  }

  bool activated_ = false;
  bool ready_ = false;
};

std::optional<int> AskWithoutTypedAhead(std::string_view question,
                                        std::span<const std::string_view> answers,
                                        std::size_t keeping) {
  const TypedAheadGuard guard;
  return platform::AskUser("Kavolt", question, answers, keeping);
}

// What closing the window would lose.
bool HoldsData(const CChildFrame& child) {
  const CKavoltDoc& document = child.Document();
  if (const auto* notes = dynamic_cast<const CKUNotesDoc*>(&document)) return !notes->text.empty();
  const Window* window = document.GetWindow();
  if (window == nullptr) return false;
  if (const auto* sheet = dynamic_cast<const Worksheet*>(window)) return sheet->RowCount() > 0;
  if (const auto* graph = dynamic_cast<const Graph*>(window)) return !graph->layer.Plots().empty();
  return true;  // a matrix has numbers in all its cells
}

}  // namespace

// The application's icon, drawn: a white K on blue.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap picture(size, size);
    picture.fill(QColor(0x1f, 0x4e, 0x99));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(size * 3 / 4);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("K"));
    icon.addPixmap(picture);
  }
  return icon;
}

// ---- Child frames ----

CChildFrame::CChildFrame() { setAttribute(Qt::WA_DeleteOnClose); }

CChildFrame::~CChildFrame() = default;

void CChildFrame::DetachWindow() {
  if (document_->GetWindow() == nullptr) return;
  QWidget* view = widget();
  setWidget(nullptr);
  delete view;
  view_ = nullptr;
  document_->ForgetWindow();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (owner_ != nullptr && !owner_->MayClose(*this)) return event->ignore();
  QMdiSubWindow::closeEvent(event);
}

void CChildFrame::Attach(std::unique_ptr<CKavoltDoc> document, CKavoltView& view,
                         const CKrgMultiDocTemplate& docTemplate) {
  document_ = std::move(document);
  view_ = &view;
  template_ = &docTemplate;
  setWidget(&view.Widget());
  setWindowTitle(document_->Title());
  if (Window* window = document_->GetWindow()) {
    setObjectName(QStringLiteral("window-") + ToQString(window->Name()));
  }
}

// ---- The main frame ----

CMainFrame::CMainFrame(CKavoltApp& app) : app_(app), area_(new QMdiArea(this)) {
  setWindowTitle(CKavoltApp::Title());
  QApplication::setWindowIcon(ApplicationIcon());
  setCentralWidget(area_);
  area_->setObjectName("mdi");
  resize(kInitialWidth, kInitialHeight);
  commands_ = std::make_unique<platform::ui::CommandActions>(
      *this, MainFrameCommands(), QString(),
      [this](int id) { RunCommand(static_cast<CommandId>(id)); });
  platform::ui::SetMainWindow(this);
}

CMainFrame::~CMainFrame() {
  if (statusFrame == this) {
    coreutil::SetStatusDisplay(nullptr);
    statusFrame = nullptr;
  }
  app_.GetCore().application.documentsChanged = nullptr;
  // Documents go before the project they show.
  for (CChildFrame* child : Children()) delete child;
}

std::vector<QWidget*> CMainFrame::OtherWindows() const {
  std::vector<QWidget*> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && window->isVisible() && !window->isAncestorOf(this)) {
      windows.push_back(window);
    }
  }
  return windows;
}

// Quitting loses every window's data, since there are no project files: the user is asked once,
// before the windows of the plug-ins are asked to close.
bool CMainFrame::MayQuit() {
  if (quitAgreed_) return true;
  const std::size_t count = WindowsWithData().size();
  if (count == 0) return true;
  const std::string question = "Quit Kavolt? The data of " + WindowCount(count) +
                               (count == 1 ? " is" : " are") + " not kept and will be lost.";
  constexpr std::string_view kYesNoCancel[] = {"Yes", "No", "Cancel"};
  return quitAgreed_ = AskWithoutTypedAhead(question, kYesNoCancel, kNo) == 0;
}

void CMainFrame::Terminate() {
  quitAgreed_ = true;
  platform::ui::SetEndingUnattended();
  if (commandWindow_->Running()) {
    coreutil::SetStopRequested(true);
    QTimer::singleShot(kQuestionPoll, this, [this] { Terminate(); });
    return;
  }
  close();
}

std::vector<CChildFrame*> CMainFrame::WindowsWithData() const {
  std::vector<CChildFrame*> children = Children();
  std::erase_if(children, [](const CChildFrame* child) { return !HoldsData(*child); });
  return children;
}

void CMainFrame::CloseAgreed(const std::vector<CChildFrame*>& children) {
  closingAgreed_ = true;
  for (CChildFrame* child : children) child->close();
  closingAgreed_ = false;
}

// A press on the command window's title puts the keys in its Statement line.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == commandDock_ && event->type() == QEvent::MouseButtonPress) {
    commandWindow_->FocusStatement();
  }
  if (watched == commandDock_ && event->type() == QEvent::Resize && separatorHeld_) {
    commandHeight_ = commandDock_->height();
  }
  return QMainWindow::eventFilter(watched, event);
}

// The main window itself gets the presses only on the edges between its panes, the rest going to
// the widgets inside it.
bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) separatorHeld_ = true;
  if (event->type() == QEvent::MouseButtonRelease) separatorHeld_ = false;
  return QMainWindow::event(event);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (commandDock_ == nullptr || !commandDock_->isVisible() || commandDock_->isFloating()) return;
  if (commandDock_->height() < commandHeight_) {
    resizeDocks({commandDock_}, {commandHeight_}, Qt::Vertical);
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!MayQuit()) return event->ignore();
  const std::vector<QWidget*> others = OtherWindows();
  if (others.empty()) return QMainWindow::closeEvent(event);
  event->ignore();
  for (QWidget* window : others) window->close();
  FinishClosing(kTurnsForOtherWindows);
}

void CMainFrame::FinishClosing(int turnsLeft) {
  const bool asking = QApplication::activeModalWidget() != nullptr;
  QTimer::singleShot(asking ? kQuestionPoll : std::chrono::milliseconds(0), this,
                     [this, turnsLeft] {
                       if (OtherWindows().empty()) {
                         close();
                       } else if (QApplication::activeModalWidget() != nullptr || turnsLeft > 0) {
                         FinishClosing(turnsLeft - 1);
                       } else {
                         quitAgreed_ = false;  // a window kept itself open: so does this one
                       }
                     });
}

bool CMainFrame::OnCreate() {
  commandDock_ = new QDockWidget(QStringLiteral("Command Window"), this);
  commandDock_->setObjectName("commandDock");
  commandWindow_ = new CommandWindow(app_.GetCore(), app_.Log(), commandDock_);
  commandWindow_->SetAfterRun([this] { SyncWindows(); });
  commandWindow_->SetRunShown([this](bool running) {
    baseStatus_ = running ? "A statement runs. Press Esc to stop it." : "Ready";
    ShowStatus(baseStatus_);
  });
  // The status line of a computation shows here, not on the terminal that started the program.
  statusFrame = this;
  coreutil::SetStatusDisplay([](std::string_view text) {
    if (statusFrame != nullptr) statusFrame->ShowProgress(text);
  });
  commandDock_->installEventFilter(this);
  // What a plug-in makes from its own windows shows once it has returned to the event loop.
  app_.GetCore().application.documentsChanged = [this] {
    QTimer::singleShot(0, this, [this] { SyncWindows(); });
  };
  commandDock_->setWidget(commandWindow_);
  addDockWidget(Qt::BottomDockWidgetArea, commandDock_);
  commandHeight_ = kInitialHeight / 4;
  resizeDocks({commandDock_}, {commandHeight_}, Qt::Vertical);
  // A label, which a screen reader reads, rather than the bar's own passing message, which it
  // does not; the commands' prompts still pass over it as the pointer rests on them.
  statusText_ = new QLabel(QStringLiteral("Ready"), statusBar());
  statusText_->setObjectName("statusText");
  statusBar()->addWidget(statusText_, 1);
  BuildToolBar();
  BuildMenus(app_.GetMainFrameResourceId());
  connect(area_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* child) { OnChildActivated(child); });
  platform::ui::RegisterForScreenshot(*this, "main-window");
  return true;
}

// One action a command, whichever menus show it; a pop-up's items are brought up to date as it
// opens.
void CMainFrame::AddItems(QMenu& menu, Menu items) {
  platform::ui::AddMenuItems(
      menu, items, commands_->ForMenus([this](const MenuItem&, QMenu& popup) {
        connect(&popup, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
      }));
}

// The window menu ends with the list of windows.
void CMainFrame::ListWindows(QMenu& menu) {
  menu.addSeparator();
  int number = 1;
  for (CChildFrame* child : Children()) {
    QAction* action =
        menu.addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
    action->setCheckable(true);
    action->setChecked(child == ActiveChild());
    connect(action, &QAction::triggered, this, [this, child] { area_->setActiveSubWindow(child); });
  }
}

void CMainFrame::BuildMenus(int resourceId) {
  if (resourceId == menuId_) return;
  const auto& menus = app_.MenuResources();
  const Menu* menu = menus.Find(resourceId, coreutil::InterfaceLanguage());
  if (menu == nullptr) menu = menus.Find(kMainFrameResourceId);
  menuId_ = resourceId;
  // The bar's clear leaves the pop-ups that it made, each still holding the commands' actions.
  for (QMenu* old : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  menuBar()->clear();
  for (const MenuItem& item : *menu) {
    QMenu* popup = menuBar()->addMenu(ToQString(item.text));
    popup->setObjectName(QStringLiteral("menu-") + ToQString(item.text).remove(u'&'));
    AddItems(*popup, item.popup);
    popup->menuAction()->setEnabled(!item.popup.empty());  // nothing of it works here
    const bool isWindowMenu = item.text == "&Window";
    connect(popup, &QMenu::aboutToShow, this, [this, popup, isWindowMenu, items = item.popup] {
      if (isWindowMenu) {
        popup->clear();
        AddItems(*popup, items);
        ListWindows(*popup);
      }
      UpdateCommands();
    });
  }
}

void CMainFrame::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Standard"));
  toolBar_->setObjectName("toolBar");
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  struct Label {
    CommandId id;
    const char* text;
  };
  constexpr Label kLabels[] = {
      {CommandId::NewWorksheet, "Worksheet"}, {CommandId::NewGraph, "Graph"},
      {CommandId::NewMatrix, "Matrix"},       {CommandId::NewNotes, "Notes"},
      {CommandId::RunScript, "Run Script"},   {CommandId::CommandWindow, "Command"}};
  for (CommandId id : kToolBar) {
    if (id == CommandId::Separator) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = commands_->Find(static_cast<int>(id));
    for (const auto& label : kLabels) {
      if (label.id == id && action->text().isEmpty())
        action->setText(QString::fromLatin1(label.text));
    }
    toolBar_->addAction(action);
  }
}

void CMainFrame::UpdateCommands() {
  commands_->ForEach(
      [this](int id, QAction& action) { action.setEnabled(CanRun(static_cast<CommandId>(id))); });
  commands_->Check(static_cast<int>(CommandId::ViewToolBar), toolBar_->isVisible());
  commands_->Check(static_cast<int>(CommandId::ViewStatusBar), statusBar()->isVisible());
  commands_->Check(static_cast<int>(CommandId::CommandWindow), commandDock_->isVisible());
}

bool CMainFrame::CanRun(CommandId id) const {
  const Command* command = FindCommand(id);
  return command != nullptr && command->available(*this);
}

bool CMainFrame::RunCommand(CommandId id) {
  if (!CanRun(id)) return false;
  FindCommand(id)->run(*this);
  UpdateCommands();
  return true;
}

CChildFrame* CMainFrame::ActiveChild() const {
  return dynamic_cast<CChildFrame*>(area_->activeSubWindow());
}

std::vector<CChildFrame*> CMainFrame::Children() const {
  std::vector<CChildFrame*> children;
  for (QMdiSubWindow* window : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = dynamic_cast<CChildFrame*>(window)) children.push_back(child);
  }
  return children;
}

CChildFrame* CMainFrame::FrameOf(const Window& window) const {
  for (CChildFrame* child : Children()) {
    if (child->Document().GetWindow() == &window) return child;
  }
  return nullptr;
}

// The area places each new window below and right of the last; one that would reach past the
// area's edge, under the command window, is moved back inside.
void KeepInside(QWidget& frame, QSize area) {
  QRect place = frame.geometry();
  place.setSize(place.size().boundedTo(area));
  if (place.right() >= area.width()) place.moveRight(area.width() - 1);
  if (place.bottom() >= area.height()) place.moveBottom(area.height() - 1);
  place.moveTopLeft({std::max(place.left(), 0), std::max(place.top(), 0)});
  frame.setGeometry(place);
}

void CMainFrame::Adopt(CChildFrame& frame) {
  frame.SetOwner(this);
  if (const QIcon icon = app_.DocumentIcon(frame.Template().ResourceId()); !icon.isNull()) {
    frame.setWindowIcon(icon);
  }
  area_->addSubWindow(&frame);
  frame.resize(area_->width() / 2, area_->height() * 2 / 3);
  platform::ui::RegisterForScreenshot(frame, ToUtf8(frame.windowTitle()));
  frame.show();
  KeepInside(frame, area_->viewport()->size());
}

CChildFrame* CMainFrame::NewOwnDocument(const CKrgMultiDocTemplate& docTemplate) {
  CChildFrame* frame = docTemplate.OpenDocument(app_, nullptr);
  if (frame == nullptr) return nullptr;
  if (auto* notes = dynamic_cast<CKUNotesDoc*>(&frame->Document())) {
    notes->title = docTemplate.NewName() + QString::number(++notesMade_);
    frame->setWindowTitle(notes->title);
    frame->View().Widget().setAccessibleName(notes->title);  // as a worksheet's table is named
  }
  Adopt(*frame);
  area_->setActiveSubWindow(frame);
  return frame;
}

void CMainFrame::SyncWindows() {
  app_.GetCore().ChangesShown();
  Project& project = app_.GetCore().GetProject();
  const std::vector<Window*> windows = project.Windows();
  for (CChildFrame* child : Children()) {
    Window* window = child->Document().GetWindow();
    if (window != nullptr && std::find(windows.begin(), windows.end(), window) == windows.end()) {
      child->DetachWindow();
      child->close();
    }
  }
  for (Window* window : windows) {
    if (FrameOf(*window) != nullptr) continue;
    const CKrgMultiDocTemplate* docTemplate = app_.TemplateFor(window);
    if (docTemplate == nullptr) continue;
    if (CChildFrame* frame = docTemplate->OpenDocument(app_, window)) Adopt(*frame);
  }
  for (CChildFrame* child : Children()) {
    child->Document().UpdateAllViews();
    child->setWindowTitle(child->Document().Title());
  }
  if (Window* active = project.ActiveWindow()) {
    CChildFrame* frame = FrameOf(*active);
    if (frame != nullptr && frame != ActiveChild()) area_->setActiveSubWindow(frame);
  }
  UpdateCommands();
}

void CMainFrame::OnChildActivated(QMdiSubWindow* window) {
  auto* child = dynamic_cast<CChildFrame*>(window);
  if (child == nullptr) {
    if (area_->subWindowList().isEmpty()) BuildMenus(app_.GetMainFrameResourceId());
    return;
  }
  if (Window* shown = child->Document().GetWindow()) app_.GetCore().GetProject().Activate(*shown);
  BuildMenus(child->Template().ResourceId());
  UpdateCommands();
}

bool CMainFrame::MayClose(CChildFrame& child) {
  Window* window = child.Document().GetWindow();
  if (window == nullptr) {
    if (closingAgreed_ || !HoldsData(child)) return true;
    const std::string question =
        "Delete the window " + ToUtf8(child.windowTitle()) + " and its text?";
    return AskWithoutTypedAhead(question, platform::kYesNo, kNo) == 0;
  }
  const std::string question = "Delete the window " + window->Name() + " and its data?";
  if (!closingAgreed_ && AskWithoutTypedAhead(question, platform::kYesNo, kNo) != 0) return false;
  child.DetachWindow();
  app_.GetCore().GetProject().RemoveWindow(*window);
  return true;
}

void CMainFrame::ShowProgress(std::string_view text) {
  ShowStatus(text.empty() ? std::string_view(baseStatus_) : text);
}

void CMainFrame::ShowStatus(std::string_view text) {
  statusBar()->clearMessage();
  statusText_->setText(ToQString(text));
  statusText_->repaint();
}

}  // namespace kavolt::core::ui
