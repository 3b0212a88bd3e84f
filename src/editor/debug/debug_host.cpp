#include "editor/debug/debug_host.h"

namespace kavolt::editor {
namespace {

const abi::EditorNoticeTable* notices = nullptr;

}  // namespace

const abi::EditorNoticeTable* DebugNotices() { return notices; }
void SetDebugNotices(const abi::EditorNoticeTable* table) { notices = table; }

const abi::DebuggerTable* Debugger() { return notices != nullptr ? notices->debugger : nullptr; }

void NotifyPaused(bool on) {
  if (notices != nullptr) notices->paused(notices->self, on ? 1 : 0);
}

}  // namespace kavolt::editor
