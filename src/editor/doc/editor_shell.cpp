#include "editor/doc/editor_shell.h"

namespace kavolt::editor {
namespace {

EditorShellFactory shellFactory = nullptr;

}  // namespace

void SetEditorShellFactory(EditorShellFactory factory) { shellFactory = factory; }

EditorShell* GetEditorShell() { return shellFactory != nullptr ? shellFactory() : nullptr; }

}  // namespace kavolt::editor
