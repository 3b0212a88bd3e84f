// The editor's windows behind the script object: made on first use in a process with windows,
// registered as the library loads.

#include <QApplication>
#include <QPointer>
#include <filesystem>

#include "editor/doc/editor_app.h"
#include "editor/doc/editor_shell.h"
#include "editor/ui/main_window.h"
#include "editor/ui/source_view.h"
#include "framework/nu/host.h"
#include "platform/ui/application.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsFile = "codeedit.ini";

// The application's settings file, which the core names.
fs::path CoreSettingsPath() {
  if (const auto core = nu::Host().AskText(abi::Request::GetSettingsPath)) return fs::path(*core);
  return {};
}

// Beside the core's own settings, in the user folder.
fs::path SettingsPath() {
  if (const fs::path core = CoreSettingsPath(); !core.empty()) {
    return core.parent_path() / kSettingsFile;
  }
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) {
    return fs::path(config) / "kavolt" / kSettingsFile;
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".config" / "kavolt" / kSettingsFile;
}

class WindowedShell final : public EditorShell {
 public:
  bool ShowEditor() override {
    if (window_ == nullptr) {
      const fs::path core = CoreSettingsPath();
      const fs::path settings = SettingsPath();
      window_ = new MainWindow(app_, settings, core.empty() ? settings : core);
      window_->setAttribute(Qt::WA_DeleteOnClose);
      window_->RestoreState();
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

  MainWindow* Window() const { return window_.data(); }

 private:
  EditorApp app_;
  QPointer<MainWindow> window_;
};

EditorShell* MakeShell() {
  if (!platform::ui::WindowsAvailable()) return nullptr;
  static WindowedShell* shell = new WindowedShell;  // lives as long as the process's windows
  return shell;
}

struct Registration {
  Registration() { SetEditorShellFactory(MakeShell); }
  ~Registration() { SetEditorShellFactory(nullptr); }
} registration;

}  // namespace

// For tests and screenshots: the editor's window, when it is shown.
MainWindow* CurrentMainWindow() {
  EditorShell* shell = MakeShell();
  return shell != nullptr ? static_cast<WindowedShell*>(shell)->Window() : nullptr;
}

}  // namespace kavolt::editor::ui
