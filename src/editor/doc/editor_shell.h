// The editor's windows as the script object sees them. The library's module is given them when it
// is made; without a window system there is no shell, and the script object opens nothing.
#pragma once

#include <filesystem>
#include <memory>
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

// What the windows do for the editor's module.
class EditorWindowServices {
 public:
  virtual ~EditorWindowServices() = default;
  // The shell, made on first use, or null when there are no windows. It is asked each time, since
  // a window system may come after the library.
  virtual EditorShell* Shell() = 0;
};

// The windows' services of this library, which its windows define.
std::unique_ptr<EditorWindowServices> MakeEditorWindowServices();

}  // namespace kavolt::editor
