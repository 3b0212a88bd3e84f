#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <span>
#include <string_view>

#include "editor/commands.h"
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
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/key_translation.h"
#include "editor/ui/main_window.h"
#include "editor/ui/printing.h"
#include "editor/ui/source_view.h"
#include "editor/view/find_support.h"
#include "platform/forms/localized.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"
#include "platform/ui/typing_combo.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;
using platform::forms::kMenuSeparator;
using platform::ui::ToQString;
using platform::ui::ToUtf8;

// The bar that starts the second row, so that the default window shows every button.
constexpr int kSecondRowBar = kBuildBar;
constexpr int kFindBoxWidth = 180;
constexpr int kFindBoxListWidth = 160;

// Buttons whose menu texts are too long for a bar say less; their tips and prompts say more.
struct ButtonText {
  int id;
  const char* text;
};

constexpr ButtonText kButtonTexts[] = {
    {kToggleUnnamedBookmark, "Bookmark"},
    {kNextUnnamedBookmark, "Next"},
    {kPreviousUnnamedBookmark, "Previous"},
    {kClearUnnamedBookmarks, "Clear"},
    {kRemoveAllBreakpoints, "Clear All"},
    // The menu items name the step; the buttons keep their short names.
    {kUndo, "Undo"},
    {kRedo, "Redo"},
};

using platform::forms::MenuItem;

// The keys of the view's commands come from the view's key table; an item's own key is for the
// commands that the view does not take.
constexpr MenuItem kFileMenu[] = {
    {"&New", kFileNew, {}, "Ctrl+N"},
    {"&Open...", kFileOpen, {}, "Ctrl+O"},
    {"Open Sa&mple Files...", kOpenSampleFiles},
    {"&Close", kFileClose},
    {"&Save", kFileSave, {}, "Ctrl+S"},
    {"Save &As...", kFileSaveAs},
    {"Save A&ll", kFileSaveAll},
    {"Page Set&up...", kPageSetup},
    {"&Print...", kPrint, {}, "Ctrl+P"},
    {"Print &Directly", kPrintDirect},
    {"Print Pre&view", kPrintPreview},
    {"E&xit", kAppExit},
};

constexpr MenuItem kEditMenu[] = {
    {"&Undo", kUndo},
    {"&Redo", kRedo},
    {"Cu&t", kCut},
    {"&Copy", kCopy},
    {"&Paste", kPaste},
    {"Select &All", kSelectAll},
    {"&Find...", kFindCommand, {}, "Ctrl+F"},
    {"R&eplace...", kReplaceCommand, {}, "Ctrl+H"},
    {"Co&mment Lines", kCommentCommand},
    {"Unc&omment Lines", kUncommentCommand},
    {"Matching &Bracket", kMatchBracketCommand, {}, "Ctrl+]"},
    {"Show &Whitespace", kShowWhitespaceCommand},
    {"Find &Next", kRepeatFind},
    {"To&ggle Bookmark", kToggleUnnamedBookmark},
    {"Ne&xt Bookmark", kNextUnnamedBookmark},
    {"Pre&vious Bookmark", kPreviousUnnamedBookmark},
    {"Clear Bookmar&ks", kClearUnnamedBookmarks},
    {"Clear Numbere&d Bookmarks", kClearBookmarks},
    {"F&ind in Files...", kFindInFilesCommand},
};

constexpr MenuItem kWindowMenu[] = {
    {"S&plit", kWindowSplit},
    {"&New Window", kNewWindow},
    {"&Cascade", kCascadeWindows},
    {"Tile &Horizontally", kTileHorizontally},
    {"Tile &Vertically", kTileVertically},
    {"&Arrange Icons", kArrangeIcons},
    {"Close A&ll", kCloseAllWindows},
};

constexpr MenuItem kToolsMenu[] = {
    {"&Syntax Colouring", kColouringSwitch},
    {"&Restore Default Options", kRestoreDefaults},
    {"&Options...", kEditorOptions},
    {"&Customize...", kCustomizeCommand},
};

// The debugger's commands, and the run commands that the tool bars and panes add.
constexpr MenuItem kDebugMenu[] = {
    {"&Toggle Breakpoint", kToggleBreakpointCommand, {}, "F9"},
    {"&Go", kGoCommand, {}, "F5"},
    {"Step &Into", kStepIntoCommand, {}, "F11"},
    {"Step O&ver", kStepOverCommand, {}, "F10"},
    {"Step &Out", kStepOutCommand, {}, "Shift+F11"},
    {"&Stop", kStopCommand, {}, "Shift+F5"},
    {"&Break", kBreakCommand},
    {"&Remove All Breakpoints", kRemoveAllBreakpoints},
    {"&Debugger On", kSwitchDebugger},
    {"Run Section at &Caret", kRunSection},
    {"Run Se&lection", kRunSelection},
    {"Run as Scri&pt", kRunAsScript},
};

constexpr std::string_view kWindowMenuTitle = "&Window";

// The commands whose items show a check: the switches, and the active window at the head of the
// Window menu's list.
constexpr int kCheckedCommands[] = {kColouringSwitch, kShowWhitespaceCommand, kSwitchDebugger,
                                    kFirstWindowItem};

// The menus before the View menu, in the order of the menu bar.
constexpr MenuItem kMenus[] = {
    {"&File", kMenuSeparator, kFileMenu},
    {"&Edit", kMenuSeparator, kEditMenu},
    {kWindowMenuTitle, kMenuSeparator, kWindowMenu},
    {"&Tools", kMenuSeparator, kToolsMenu},
    {"&Debug", kMenuSeparator, kDebugMenu},
};

// The key that an item shows and answers: its own, else the view's first key for the command.
std::string KeyOf(const MenuItem& item) {
  if (!item.key.empty()) return std::string(item.key);
  const std::optional<KeyChord> chord = KeyForCommand(item.id);
  return chord ? ToUtf8(SequenceOf(*chord).toString(QKeySequence::PortableText)) : std::string();
}

}  // namespace

platform::forms::CommandTable EditorCommands() {
  platform::forms::CommandTable table;
  const auto add = [&table](int id, std::string key) {
    table.Add({.id = id,
               .prompt = std::string(CommandPrompt(id)),
               .tip = std::string(CommandTip(id)),
               .key = std::move(key),
               .checkable = std::ranges::find(kCheckedCommands, id) != std::end(kCheckedCommands)});
  };
  for (const platform::forms::Menu menu : {platform::forms::Menu(kMenus), WorkMenus()})
    platform::forms::ForEachCommandItem(
        menu, [&add](const MenuItem& item, bool) { add(item.id, KeyOf(item)); });
  for (int id = kFirstWindowItem; id <= kMoreWindows; ++id) add(id, {});
  // The switches of the bars and panes are the actions that the bars and docks make.
  for (const ToolBarInfo& info : ToolBars())
    if (info.toggleCommand != 0) add(info.toggleCommand, {});
  for (const PaneInfo& info : Panes()) add(info.toggleCommand, {});
  return table;
}

void MainWindow::BuildMenus() {
  platform::ui::AddMenuBarItems(
      *menuBar(), kMenus, commands_.ForMenus([this](const MenuItem& item, QMenu& popup) {
        if (item.text != kWindowMenuTitle) return;
        connect(&popup, &QMenu::aboutToShow, this, [this, menu = &popup] { FillWindowList(menu); });
      }));
  BuildBars();
  KeepDockRowsInProportion(*this);
}

// The four tool bars and the six panes, each with its command in the View menu; the panes start
// hidden, and the window's bar state brings back what the user left open.
void MainWindow::BuildBars() {
  QMenu* view = menuBar()->addMenu("&View");
  for (const ToolBarInfo& info : ToolBars()) {
    if (info.resource == kSecondRowBar) addToolBarBreak();
    QToolBar* bar = addToolBar(ToQString(info.title));
    bar->setObjectName(QString("toolBar%1").arg(info.resource));
    for (int id : info.commands) {
      if (id == 0) {
        bar->addSeparator();
      } else if (QAction* action = commands_.Find(id)) {
        bar->addAction(action);
      }
    }
    if (info.resource == kFindBar) BuildFindBox(bar);
    if (info.toggleCommand == 0) continue;
    QAction* toggle = bar->toggleViewAction();
    commands_.Adopt(info.toggleCommand, *toggle);
    toggle->setText(ToQString(info.menuText));
    view->addAction(toggle);
  }
  for (const ButtonText& button : kButtonTexts) {
    if (QAction* action = commands_.Find(button.id)) action->setIconText(button.text);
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
    commands_.Adopt(info.toggleCommand, *toggle);
    toggle->setText(ToQString(info.menuText));
    view->addAction(toggle);
  }
}

// The box on the tool bar: Enter searches the active view.
void MainWindow::BuildFindBox(QToolBar* bar) {
  findBox_ = new QComboBox(bar);
  findBox_->setObjectName("findBox");
  findBox_->setAccessibleName(QStringLiteral("Text to find"));
  platform::ui::MakeTypingCombo(*findBox_);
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
    ShowFindBoxHistory(FindFromBox(FindContextOf(), ToUtf8(text)), text.trimmed());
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
            // The hit is for typing over: the keys leave the dialog for the text.
            if (SourceView* view = ActiveView()) {
              activateWindow();
              view->setFocus();
            }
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
    } else if (QAction* action = commands_.Find(id)) {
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
  const std::string text =
      platform::forms::FormatPrintf(LoadEditorString(kOpenIncludeString), {include->name});
  QAction* action = menu.addAction(ToQString(text));
  action->setObjectName(QString("command%1").arg(kOpenIncludeCommand));
  const fs::path including = view.Document().PathName();
  connect(action, &QAction::triggered, this, [this, name = *include, including] {
    if (const auto file = ResolveInclude(name, including)) {
      app_.OpenSourceFile(*file, -1);
      return;
    }
    platform::ShowMessage(
        platform::forms::FormatPrintf(LoadEditorString(kIncludeMissingString), {name.name}));
  });
  menu.addSeparator();
}

}  // namespace kavolt::editor::ui
