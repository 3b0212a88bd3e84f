// The editor's windows as the script object sees them. The windows register themselves when the
// library loads; without a window system there is none, and the script object opens nothing.
#pragma once

#include <filesystem>
#include <string_view>

namespace kavolt::editor {

class EditorApp;

class EditorShell {
 public:
  virtual ~EditorShell() = default;
  // Shows the editor's main window, making it on first use; false when it cannot be made.
  virtual bool ShowEditor() = 0;
  virtual EditorApp& App() = 0;
  // Opens the file and puts its view at the start of the function (the first line when the file
  // has no such function).
  virtual bool OpenAtFunction(const std::filesystem::path& path, std::string_view function) = 0;
  // Closes the window and everything in it, without asking: the library is going.
  virtual void Shutdown() = 0;
  // One idle pass: outside changes, read-only states, captions and the commands' states. The
  // core's event loop runs it; once it does, the window stops running the pass on its own timer.
  virtual void Idle() = 0;
  // The core's workspace changed: the workspace pane shows it again.
  virtual void RefreshWorkspace() {}
};

// The windows' shell, or null when there are no windows. The factory is installed by the windows
// and asked each time, since a window system may come after the library.
using EditorShellFactory = EditorShell* (*)();
void SetEditorShellFactory(EditorShellFactory factory);
EditorShell* GetEditorShell();

}  // namespace kavolt::editor
