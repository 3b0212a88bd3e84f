#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <span>
#include <string_view>

#include "editor/debug/breakpoints.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/doc/debug_host.h"
#include "editor/doc/include_file.h"
#include "editor/doc/source_commands.h"
#include "editor/doc/strings.h"
#include "editor/frame/frame_layout.h"
#include "editor/frame/window_menu.h"
#include "editor/ui/customize_dialog.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/dock_proportions.h"
#include "editor/ui/frame_commands.h"
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/key_translation.h"
#include "editor/ui/main_window.h"
#include "editor/ui/printing.h"
#include "editor/ui/source_view.h"
#include "editor/view/commands.h"
#include "editor/view/find_support.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;
using platform::ui::ToQString;

// The bar that starts the second row, so that the default window shows every button.
constexpr int kSecondRowResource = 134;
constexpr int kFindBarResource = 131;
constexpr int kFindBoxWidth = 180;
constexpr int kFindBoxListWidth = 160;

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
    // The keys of the view's commands come from the view's key table.
    {kUndo, "&Undo"},
    {kRedo, "&Redo"},
    {kCut, "Cu&t"},
    {kCopy, "&Copy"},
    {kPaste, "&Paste"},
    {kSelectAll, "Select &All"},
    {kFindCommand, "&Find...", {QKeySequence::Find}},
    {kReplaceCommand, "R&eplace...", {.text = "Ctrl+H"}},
    {kCommentCommand, "Co&mment Lines"},
    {kUncommentCommand, "Unc&omment Lines"},
    {kMatchBracketCommand, "Matching &Bracket", {.text = "Ctrl+]"}},
    {kShowWhitespaceCommand, "Show &Whitespace"},
    {kRepeatFind, "Find &Next"},
    {kToggleUnnamedBookmark, "Toggle &Bookmark"},
    {kNextUnnamedBookmark, "Ne&xt Bookmark"},
    {kPreviousUnnamedBookmark, "Pre&vious Bookmark"},
    {kClearUnnamedBookmarks, "Clear Bookmar&ks"},
    {kClearBookmarks, "Clear Numbere&d Bookmarks"},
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

}  // namespace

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
      if (const std::optional<KeyChord> chord = KeyForCommand(entry.id)) {
        action->setShortcut(SequenceOf(*chord));
      }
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
    QToolBar* bar = addToolBar(ToQString(info.title));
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
    auto* dock = new QDockWidget(ToQString(info.title), this);
    dock->setObjectName(QString("pane%1").arg(info.id));
    auto* content = new QWidget(dock);
    content->setObjectName(QString("paneContent%1").arg(info.id));
    dock->setWidget(content);
    const Qt::DockWidgetArea area = info.side == DockSide::Left    ? Qt::LeftDockWidgetArea
                                    : info.side == DockSide::Right ? Qt::RightDockWidgetArea
                                                                   : Qt::BottomDockWidgetArea;
    addDockWidget(area, dock);
    dock->setVisible(info.shownAtFirst);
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
    findBox_->addItem(ToQString(entry));
  }
  if (findBox_->count() > 0) findBox_->setCurrentIndex(0);
  connect(findBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    const QString text = findBox_->currentText();
    ShowFindBoxHistory(FindFromBox(FindContextOf(), text.toStdString()), text.trimmed());
    UpdateIndicators();
  });
}

void MainWindow::ShowFindBoxHistory(const std::vector<std::string>& history, const QString& text) {
  if (findBox_ == nullptr) return;
  findBox_->clear();
  for (const std::string& entry : history) findBox_->addItem(ToQString(entry));
  findBox_->setEditText(text);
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
  const std::string text = platform::FillIn(LoadEditorString(kOpenIncludeString), {include->name});
  QAction* action = menu.addAction(ToQString(text));
  action->setObjectName(QString("command%1").arg(kOpenIncludeCommand));
  const fs::path including = view.Document().PathName();
  connect(action, &QAction::triggered, this, [this, name = *include, including] {
    if (const auto file = ResolveInclude(name, including)) {
      app_.OpenSourceFile(*file, -1);
      return;
    }
    platform::ShowMessage(platform::FillIn(LoadEditorString(kIncludeMissingString), {name.name}));
  });
  menu.addSeparator();
}

}  // namespace kavolt::editor::ui
