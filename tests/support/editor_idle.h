// The editor's idle pass, run as the application's event loop runs it.
#pragma once

#include <dlfcn.h>

#include <cstdint>

#include "support/sandbox.h"

namespace kavolt::test {

// Runs the editor's idle pass as the application's event loop does after input. The editor's
// commands follow the core's state there, so a test runs one once the script that opened the
// editor, or a run it watched, has ended.
inline void RunEditorIdle() {
  void* library = dlopen(PluginPath("codeedit").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) return;
  if (auto* idle = reinterpret_cast<std::int32_t (*)()>(dlsym(library, "EditorIdle"))) idle();
  dlclose(library);
}

}  // namespace kavolt::test
