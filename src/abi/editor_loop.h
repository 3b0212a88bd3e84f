// The code editor's part in the application's event loop. The editor's library exports both
// entries; the core calls them once the library is loaded.
#pragma once

#include <cstdint>

namespace kavolt::abi {

// A message of the window system, before the loop delivers it: its receiver and the event, both
// the toolkit's objects.
struct LoopMessage {
  void* receiver;
  void* event;
};

// Answers 1 when the editor took the message, which then goes no further; else 0.
using EditorPreTranslateEntry = std::int32_t(LoopMessage* message);
// The editor's idle pass, when the loop has handled what the window system sent and is about to
// wait; answers 1.
using EditorIdleEntry = std::int32_t();

inline constexpr char kEditorPreTranslateName[] = "EditorPreTranslateMessage";
inline constexpr char kEditorIdleName[] = "EditorIdle";

}  // namespace kavolt::abi
