#include "editor/doc/debug_host.h"

#include "abi/editor_services.h"
#include "abi/workspace.h"
#include "editor/doc/core_services.h"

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

void NotifyModified(const std::string& path) {
  if (notices != nullptr) notices->modified(notices->self, path.c_str());
}

void NotifyBuiltFileSaving(const std::string& path) {
  constexpr std::int32_t kCodeOutOfDate = 8;
  const abi::EditorServicesTable* services = CoreServices();
  if (notices == nullptr || services == nullptr || services->workspace == nullptr) return;
  const abi::WorkspaceTable& workspace = *services->workspace;
  if (workspace.fileState(workspace.self, path.c_str()) ==
      static_cast<std::int32_t>(abi::WorkspaceFileState::Built))
    notices->notice(notices->self, 1, kCodeOutOfDate);
}

bool HandOverHostCode(bool hostTarget, const std::vector<std::string>& parts) {
  if (notices == nullptr) return false;
  std::vector<const char*> texts;
  for (const std::string& part : parts) texts.push_back(part.c_str());
  return notices->handOverHostCode(notices->self, hostTarget ? 1 : 0, texts.data(),
                                   static_cast<std::int32_t>(texts.size())) != 0;
}

bool ApplyHostCode(bool hostTarget) {
  return notices != nullptr && notices->applyHostCode(notices->self, hostTarget ? 1 : 0) != 0;
}

void NotifyHostCodeClosed(bool hostTarget) {
  if (notices != nullptr) notices->hostCodeClosed(notices->self, hostTarget ? 1 : 0);
}

}  // namespace kavolt::editor
