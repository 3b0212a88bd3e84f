// The core's debugger and notices, as the core handed them to the editor; null before it does and
// after the core is gone.
#pragma once

#include "abi/debug_state.h"

namespace kavolt::editor {

const abi::EditorNoticeTable* DebugNotices();
void SetDebugNotices(const abi::EditorNoticeTable* notices);
// The debugger of the notices, or null.
const abi::DebuggerTable* Debugger();

// The pause notice, when there is a core to tell.
void NotifyPaused(bool on);

}  // namespace kavolt::editor
