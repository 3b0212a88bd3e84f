// The editor's windows behind the script object: made on first use in a process with windows,
// and handed to the library's module as its windows' services.

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "abi/run_control.h"
#include "abi/script_object.h"
#include "editor/debug/run_controller.h"
#include "editor/doc/core_services.h"
#include "editor/doc/editor_app.h"
#include "editor/doc/editor_shell.h"
#include "editor/doc/strings.h"
#include "editor/entry/editor_module.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/frame_placement.h"
#include "editor/ui/main_window.h"
#include "editor/ui/run_views.h"
#include "editor/ui/source_view.h"
#include "framework/nu/host.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

using platform::ui::ToQString;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsFile = "codeedit.ini";

// The application's settings file, which the core names.
fs::path CoreSettingsPath() {
  if (const auto core = nu::Host().AskText(abi::Request::GetSettingsPath)) return fs::path(*core);
  return {};
}

// Per user, the editor's settings share the application's own file; shared by all users, they
// have a file of their own beside it.
fs::path SettingsPath(bool perUser) {
  fs::path core = CoreSettingsPath();
  if (core.empty()) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const fs::path folder = config != nullptr && *config != 0
                                ? fs::path(config) / "kavolt"
                                : fs::path(home != nullptr ? home : ".") / ".config" / "kavolt";
    core = folder / kSettingsFile;
  }
  return SettingsStorePath(perUser, core, kSettingsFile);
}

using abi::RunState;

// The run control's commands and the states they set.
constexpr struct {
  int command;
  RunState state;
} kRunCommands[] = {
    {kGoCommand, RunState::Continue},       {kStepIntoCommand, RunState::StepInto},
    {kStepOverCommand, RunState::StepOver}, {kStepOutCommand, RunState::StepOut},
    {kStopCommand, RunState::Stop},         {kBreakCommand, RunState::BreakRequested},
};

class WindowedShell final : public EditorShell {
 public:
  explicit WindowedShell(const platform::forms::CommandTable& commands) : commands_(commands) {
    views_.SetController(&controller_);
  }

  bool ShowEditor() override {
    if (window_ == nullptr) {
      const fs::path core = CoreSettingsPath();
      const fs::path settings = SettingsPath(app_.PerUser());
      window_ = new MainWindow(app_, commands_, settings, core.empty() ? settings : core);
      window_->setAttribute(Qt::WA_DeleteOnClose);
      window_->SetRunControl([this](int id) { return RunCommand(id); });
      if (idleFromHost_) window_->LeaveIdleToHost();
      DebugPanes::Of(*window_, app_).SetController(&controller_);
      window_->RestoreState();
      window_->show();
      // The frame is the window manager's, known only once it has taken the window.
      QTimer::singleShot(0, window_, [window = window_] { window->KeepFrameOnScreen(); });
      // Per user, the files that were open with the workspace come back with the window.
      if (app_.PerUser()) window_->RestoreOpenFiles();
    }
    window_->show();
    if (window_->isMinimized()) window_->showNormal();
    window_->raise();
    window_->activateWindow();
    return true;
  }

  EditorApp& App() override { return app_; }

  bool OpenAtFunction(const fs::path& path, std::string_view function) override {
    EditorDocument* document = app_.OpenSourceFile(path, -1);
    if (document == nullptr || window_ == nullptr) return false;
    ChildFrame* frame = window_->FrameOf(*document);
    if (frame == nullptr) return false;
    const std::int32_t line = frame->View().FindFunction(function);
    frame->View().Engine().GoToPosition(0, std::max(line, 0));
    window_->Idle();
    return true;
  }

  void Shutdown() override { delete window_.data(); }

  void Idle() override {
    idleFromHost_ = true;
    if (window_ == nullptr) return;
    window_->LeaveIdleToHost();
    window_->Idle();
  }

  void RefreshWorkspace() override {
    if (window_ != nullptr) window_->RefreshWorkspace();
  }

  MainWindow* Window() const { return window_.data(); }
  RunController& Controller() { return controller_; }
  WindowRunViews& Views() { return views_; }

 private:
  bool RunCommand(int id) {
    for (const auto& entry : kRunCommands) {
      if (entry.command != id) continue;
      controller_.Command(entry.state);
      return true;
    }
    return false;
  }

  const platform::forms::CommandTable& commands_;
  EditorApp app_;
  QPointer<MainWindow> window_;
  bool idleFromHost_ = false;
  WindowRunViews views_{app_, [this] { return window_.data(); }};
  RunController controller_{views_};
};

WindowedShell* made = nullptr;  // lives as long as the process's windows

// The shell's windows take the commands that the library registered.
class WindowServices final : public EditorWindowServices {
 public:
  EditorShell* Shell() override {
    if (!platform::ui::WindowsAvailable()) return nullptr;
    if (made == nullptr) made = new WindowedShell(commands_.emplace(EditorCommands()));
    return made;
  }

 private:
  // Registered once, with the first shell: a process without windows needs none.
  std::optional<platform::forms::CommandTable> commands_;
};

// The link registers only where the shell is made, and a run asks it for the controller at every
// statement, too often to ask the application for its kind each time.
WindowedShell* Shell() {
  return made != nullptr ? made : static_cast<WindowedShell*>(EditorModule::Get().Shell());
}

// The host link's operations.
namespace link {

std::int32_t Flag(bool on) { return on ? 1 : 0; }

// The core's host table holds its busy byte, and the stop byte after it.
constexpr std::size_t kStopByte = 1;

bool StopAsked() { return CoreBusy() && CoreHost()->busy[kStopByte] != 0; }

abi::Word EditorWindow(abi::Word) { return abi::ToWord(Shell()->Window()); }
std::int32_t PreTranslate(abi::Word, abi::Word, abi::Word, abi::Word*) { return 0; }
std::int32_t RefreshWorkspace(abi::Word) {
  MainWindow* window = Shell()->Window();
  if (window == nullptr) return 0;
  window->RefreshWorkspace();
  return 1;
}
const abi::RunControllerTable* Controller(abi::Word) {
  WindowedShell* shell = Shell();
  if (shell->Window() == nullptr || !shell->Controller().IsEnabled()) return nullptr;
  return &shell->Controller().Table();
}
std::int32_t ShowMessage(abi::Word, const char* text, std::int32_t flags) {
  MainWindow* window = Shell()->Window();
  if (window == nullptr) return 0;
  if ((flags & 1) == 0) {
    if (text == nullptr) {
      window->ClearOutput();
    } else {
      window->AppendOutput(text);
    }
    return 1;
  }
  if (text == nullptr) return 0;
  window->SetStatusText(text, true);
  return 1;
}
std::int32_t CloseEditor(abi::Word) {
  if (CoreBusy()) {
    platform::ShowMessage(LoadEditorString(kCoreBusyString));
    return 0;
  }
  MainWindow* window = Shell()->Window();
  if (window == nullptr) return 1;
  if (window->IsDebugMode() || window->BusyBits() != 0) return 0;
  return Flag(window->close());
}
std::int32_t IdleWhileRunning(abi::Word, std::int32_t pump, abi::Word) {
  if (!CoreBusy()) return 1;
  if (pump != 0) QApplication::processEvents();
  return Flag(!StopAsked());
}
std::int32_t MarkLines(abi::Word, const char* path, std::int32_t first, std::int32_t last,
                       std::int32_t flags) {
  if (path == nullptr) return 0;
  LineProtection record{first, last, static_cast<std::uint32_t>(flags)};
  return static_cast<std::int32_t>(
      Shell()->App().BroadcastRequest(kProtectLines, abi::ToWord(&record), path));
}
std::int32_t OpenFile(abi::Word, const char* path, std::int32_t line, std::int32_t add,
                      std::int32_t, std::int32_t) {
  if (path == nullptr || !Shell()->ShowEditor()) return 0;
  if (Shell()->App().OpenSourceFile(path, line) == nullptr) return 0;
  if (add != 0) {
    AddToWorkspace(platform::PathFromText(path));
    Shell()->RefreshWorkspace();
  }
  return 1;
}
std::int32_t CloseFile(abi::Word, const char* path) {
  if (path == nullptr) return 0;
  return static_cast<std::int32_t>(Shell()->App().BroadcastRequest(kCloseFile, 0, path));
}
void SetHostTarget(abi::Word, const char* path, abi::Word value) {
  if (path != nullptr) Shell()->App().BroadcastRequest(kSetHostTarget, value, path);
}
std::int32_t HasBreakpoints(abi::Word) {
  WindowedShell* shell = Shell();
  if (shell->Window() == nullptr || !shell->Controller().IsEnabled()) return 0;
  std::intptr_t has = 0;
  return Flag(shell->App().BroadcastRequest(kQueryBreakpoints, abi::ToWord(&has)) != 0);
}
std::int32_t ControllerEnabled(abi::Word) { return Flag(Shell()->Controller().IsEnabled()); }
std::int32_t EnableController(abi::Word, std::int32_t on) {
  Shell()->Controller().SetEnabled(on != 0);
  return 1;
}
std::int32_t DebugMode(abi::Word) {
  MainWindow* window = Shell()->Window();
  return Flag(window != nullptr && window->IsDebugMode());
}
std::int32_t SaveAndCloseFile(abi::Word, const char* path) {
  if (Shell()->Window() == nullptr || path == nullptr) return 1;
  if (Shell()->Window()->BusyBits() != 0) return 0;
  std::intptr_t result = 1;
  Shell()->App().BroadcastRequest(kSaveAndCloseFile, abi::ToWord(&result), path);
  return static_cast<std::int32_t>(result);
}

void RunStarts(abi::Word) { Shell()->Controller().RunStarts(); }

constexpr abi::EditorLinkTable kTable{
    0,           EditorWindow,     PreTranslate,     RefreshWorkspace,  Controller,
    ShowMessage, CloseEditor,      IdleWhileRunning, MarkLines,         OpenFile,
    CloseFile,   SetHostTarget,    HasBreakpoints,   ControllerEnabled, EnableController,
    DebugMode,   SaveAndCloseFile, RunStarts,
};

}  // namespace link
}  // namespace

}  // namespace kavolt::editor::ui

namespace kavolt::editor {

std::unique_ptr<EditorWindowServices> MakeEditorWindowServices() {
  return std::make_unique<ui::WindowServices>();
}

}  // namespace kavolt::editor

// The core hands over its editor host; the link registers with it when there are windows.
KAVOLT_EXPORT void EditorLinkEntry(const kavolt::abi::EditorHostTable* host) {
  kavolt::editor::SetCoreHost(host);
  if (host == nullptr || kavolt::editor::EditorModule::Get().Shell() == nullptr) return;
  host->registerLink(host->self, &kavolt::editor::ui::link::kTable);
}

// The core hands over its further services: the workspace, output redirection and the rest.
KAVOLT_EXPORT void EditorServicesEntry(const kavolt::abi::EditorServicesTable* services) {
  kavolt::editor::SetCoreServices(services);
}
