// The core hands over its debugger and notices as it loads the editor, and takes them back (null)
// before it goes.

#include "abi/debug_state.h"
#include "abi/script_object.h"
#include "editor/doc/debug_host.h"

KAVOLT_EXPORT void EditorDebugEntry(const kavolt::abi::EditorNoticeTable* notices) {
  kavolt::editor::SetDebugNotices(notices);
}
