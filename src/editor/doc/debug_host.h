// The core's debugger and notices, as the core handed them to the editor; null before it does and
// after the core is gone.
#pragma once

#include <string>
#include <vector>

#include "abi/debug_state.h"

namespace kavolt::editor {

const abi::EditorNoticeTable* DebugNotices();
void SetDebugNotices(const abi::EditorNoticeTable* notices);
// The debugger of the notices, or null.
const abi::DebuggerTable* Debugger();

// The pause notice, when there is a core to tell.
void NotifyPaused(bool on);
// A Kavolt C file open in the editor is modified.
void NotifyModified(const std::string& path);
// Before a file is saved: when the workspace holds it with code built from it, the core hears
// that the code goes out of date.
void NotifyBuiltFileSaving(const std::string& path);
// Host code goes to the core as it is saved, to its host target or the core's own; false when
// the core refuses it or there is no core.
bool HandOverHostCode(bool hostTarget, const std::vector<std::string>& parts);
bool ApplyHostCode(bool hostTarget);
void NotifyHostCodeClosed(bool hostTarget);

}  // namespace kavolt::editor
