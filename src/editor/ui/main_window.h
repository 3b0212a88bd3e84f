// The editor's main window: the child frames of the documents in an area of their own, the
// menus and accelerators bound to the command numbers, the status bar, the idle pass, and the
// window's placement and bars kept in the editor's settings file.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "editor/commands.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/doc/core_services.h"
#include "editor/doc/editor_app.h"
#include "editor/frame/editor_options.h"
#include "editor/syntax/scanners.h"
#include "editor/ui/child_frame.h"
#include "editor/view/pagination.h"
#include "editor/view/text_view_core.h"
#include "platform/forms/command_table.h"
#include "platform/forms/form.h"
#include "platform/settings_file.h"
#include "platform/ui/command_actions.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/menu_builder.h"

class QAction;
class QComboBox;
class QMenu;
class QMdiArea;
class QLabel;
class QToolBar;
class QSplitter;

namespace kavolt::editor {
struct FindInFilesRequest;
}

namespace kavolt::editor::ui {

class SourceView;
class OutputEdit;
class CommandPane;
class WorkspaceTree;
struct ChosenFiles;

// The step, stop and break commands of a run under the debugger.
constexpr bool IsRunControlCommand(int id) {
  return id >= kFirstRunControlCommand && id <= kBreakCommand;
}

// The commands of the window's menus, its list of windows and its bars' and panes' switches.
platform::forms::CommandTable EditorCommands();
// The menus that follow the View menu.
platform::forms::Menu WorkMenus();

class MainWindow : public QMainWindow, public EditorWindows {
 public:
  // The editor's own settings, and the application's file that keeps the page margins; the
  // commands are those that the library registered once, which outlive the window.
  MainWindow(EditorApp& app, const platform::forms::CommandTable& commands,
             std::filesystem::path settingsPath, std::filesystem::path marginsPath);
  ~MainWindow() override;

  // The window as it was left: placement, bars and options from the settings file.
  void RestoreState();
  // Once the window manager has framed the window: the frame lies on the screen whole.
  void KeepFrameOnScreen();

  SourceView* ActiveView() const;
  ChildFrame* FrameOf(const EditorDocument& document) const;
  const std::filesystem::path& SettingsPath() const { return settingsPath_; }
  const EditorOptions& Options() const { return options_; }
  void SetOptions(const EditorOptions& options);
  // Runs the command on the active view, or the window's own; false when none takes it.
  bool RunCommand(int id);
  // The actions of the commands, which the menus, bars, panes and keys share.
  const platform::ui::CommandActions& Commands() const { return commands_; }
  // One idle pass: outside changes, read-only states, captions and the commands' states.
  void Idle();
  // The core's event loop runs the idle pass from now on, so the window's timer stops.
  void LeaveIdleToHost() { idle_.stop(); }

  // EditorWindows.
  void OpenViews(EditorDocument& document) override;
  void ActivateViews(EditorDocument& document) override;
  void GoToLine(EditorDocument& document, std::int32_t line) override;
  void CloseViews(EditorDocument& document) override;
  std::optional<std::filesystem::path> PromptSaveName(const std::string& seed) override;
  bool Launch(const std::vector<std::string>& arguments) override;

  // Opens the chosen files, and adds them to the workspace when the dialog's box says so.
  void OpenFiles();
  void OpenSampleFiles();
  void OpenFindDialog(bool replace);
  FindContext FindContextOf();
  bool ReplaceDialogCovers(const TextRange& text);
  void RunOptionsDialog();
  void RunNewFileDialog();
  void RunPageSetup();
  void Print();
  void PrintDirect();
  static void ReportPrinting(int pagesPrinted);
  void PrintPreview();
  PageMargins LoadMargins() const;
  std::optional<EditorFont> ChooseFont(const EditorFont& current);
  bool SaveActive(bool askName);

  // Who carries out the run control's commands; without one they are disabled.
  void SetRunControl(std::function<bool(int id)> handler) { runControl_ = std::move(handler); }
  // While a run is paused in the editor: the window refuses to close.
  void SetDebugMode(bool on);
  bool IsDebugMode() const { return debugMode_; }

  // The output pane, shown when hidden, gets the text at its end; null text empties it.
  void AppendOutput(std::string_view text);
  void ClearOutput();
  // Bits that mark the window busy: while one is set, it does not close.
  void SetBusyBits(int bits, bool on);
  int BusyBits() const { return busyBits_; }
  // The workspace tree again, from the core's workspace.
  void RefreshWorkspace();
  // The files that were open with the workspace, in their windows' places.
  void RestoreOpenFiles();
  // The status bar's message, painted at once when `repaint`; empty text for none.
  void SetStatusText(std::string_view text, bool repaint = false) const;
  // A message about the text of one document, which goes once a window of another is active.
  void SetStatusTextAbout(const EditorDocument& document, std::string_view text);

 protected:
  // The prompt of the item or button under the pointer, and the idle text once it leaves.
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool CloseRefused();
  void BuildMenus();
  void BuildStatusBar();
  void AddWindowKeys();
  void BuildFindBox(QToolBar* bar);
  void ShowFindBoxHistory(const std::vector<std::string>& history, const QString& text);
  void BuildBars();
  void FillWindowList(QMenu* menu);
  std::vector<ChildFrame*> ListedFrames() const;
  std::vector<ChildFrame*> FramesOf(const EditorDocument& document) const;
  bool RunWindowCommand(int id);
  void ActivateListed(int index);
  void TileWindows(bool stacked);
  void ArrangeIcons();
  void RunWindowsDialog();
  void AddIncludeItem(SourceView& view, QMenu& menu);
  void UpdateIndicators();
  void UpdateCaptions();
  void SaveWindowState();
  platform::IniFile LoadSettings() const;
  void ChangeSettings(const platform::SettingsChange& change) const;
  std::filesystem::path DialogFolder(std::string_view section) const;
  void RememberFolder(std::string_view section, const std::filesystem::path& file);
  const Scanner* ScannerFor(const EditorDocument& document) const;
  void ShowContextMenu(SourceView& view, const QPoint& point);
  SourceView* MakePane(EditorDocument& document, PaneGroup& group, int row, int column);
  void ApplyOptions(CodeEditView& engine) const;
  QFont EditorFontOf() const;
  // The output, command and workspace panes, and their commands.
  void BuildWorkPanes();
  bool RunWorkCommand(int id);
  void UpdateWorkCommands();
  void UpdateWorkspaceTitle();
  void ShowPane(int id);
  // Several files from the file dialog, in `folder` at first; a box under it carries `option`.
  ChosenFiles ChooseFiles(const QString& title, const std::filesystem::path& folder,
                          const QString& option, bool optionOn);
  ChosenFiles ChooseWorkspaceFiles();
  // The dialog's folder and the state of its box, for the next time.
  void KeepFileChoice(const ChosenFiles& chosen, std::string_view optionKey);
  bool SaveChangedWorkspace();
  void SwitchWorkspace(bool open);
  bool SaveWorkspace(bool askName);
  void KeepWorkspace();
  void SaveOpenFiles();
  void Build(int id);
  std::optional<std::filesystem::path> ActiveFileToAdd() const;
  void AddActiveFile();
  void RunFindInFiles();
  void SearchInFiles(const FindInFilesRequest& request);
  std::function<void()> HostCodeApplier(EditorDocument& document);

  EditorApp& app_;
  platform::ui::CommandActions commands_;
  std::filesystem::path settingsPath_;
  std::filesystem::path marginsPath_;
  EditorOptions options_;
  std::vector<std::string> coreKeywords_ = CoreKeywords();  // before the scanner that reads them
  CScanner cScanner_{coreKeywords_};
  std::unique_ptr<ScriptNames> scriptNames_;
  std::unique_ptr<ScriptScanner> scriptScanner_;
  QMdiArea* area_ = nullptr;
  QLabel* statusMessage_ = nullptr;
  mutable const EditorDocument* statusAbout_ = nullptr;  // the document the message is about
  std::vector<std::pair<int, QLabel*>> indicators_;      // the status bar's, by command id
  QTimer idle_;
  std::vector<std::unique_ptr<PaneGroup>> paneGroups_;
  QComboBox* findBox_ = nullptr;
  SourceView* lastPane_ = nullptr;
  bool colouring_ = true;
  std::vector<QAction*> windowList_;  // the Window menu's list of the windows
  QAction* windowListSeparator_ = nullptr;
  // A modeless dialog with its form and presenter, which outlive its window.
  struct FindDialogState {
    platform::forms::Form form;
    std::unique_ptr<platform::forms::Presenter> presenter;
    std::unique_ptr<platform::ui::FormDialog> dialog;
    ~FindDialogState() { dialog.reset(); }
  };
  std::unique_ptr<FindDialogState> findDialog_;
  std::unique_ptr<FindDialogState> replaceDialog_;
  std::function<bool(int id)> runControl_;
  bool debugMode_ = false;
  bool closeWhenRunEnds_ = false;  // a close refused while the core ran waits for its end
  OutputEdit* output_ = nullptr;
  CommandPane* commandPane_ = nullptr;
  WorkspaceTree* workspaceTree_ = nullptr;
  int busyBits_ = 0;
};

}  // namespace kavolt::editor::ui
