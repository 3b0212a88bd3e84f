// The code editor, codeedit: the scripts' editor and debugger, in rooms that stand without Qt
// (text/ the buffer, view/ the views and their surface, syntax/ the colouring, edit/ and find/
// the commands, frame/ and doc/ the documents and their frames, dialogs/ and debug/ their models)
// and a ui/ room with the windows. It may include abi, platform, coreutil and framework, never
// the core, which it reaches through the editor's services and the host's callback.
// This header holds the library as one object: the script object, made on the script entry's
// first call and ended by its end action, and the windows' services, which the module is handed
// when the first call of any entry makes it. It ends when the library is unloaded.
#pragma once

#include <memory>

#include "editor/doc/editor_shell.h"
#include "framework/nu/nu_dll.h"

namespace kavolt::editor {

class EditorModule {
 public:
  static EditorModule& Get();

  EditorModule(const EditorModule&) = delete;
  EditorModule& operator=(const EditorModule&) = delete;

  // The windows' shell, or null when there are no windows.
  EditorShell* Shell() const { return windows_->Shell(); }

  // The script object, made if there is none; null when it cannot be made.
  nu::NuDLL* ScriptObject();
  void UnloadScriptObject() { scriptObject_.reset(); }

 private:
  EditorModule();
  ~EditorModule();

  std::unique_ptr<EditorWindowServices> windows_;
  std::unique_ptr<nu::NuDLL> scriptObject_;
};

}  // namespace kavolt::editor
