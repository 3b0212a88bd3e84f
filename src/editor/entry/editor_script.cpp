#include "editor/entry/editor_script.h"

#include <cstdio>
#include <memory>
#include <new>
#include <type_traits>

#include "coreutil/tokens.h"
#include "editor/doc/core_services.h"
#include "editor/doc/editor_app.h"
#include "editor/doc/editor_shell.h"
#include "editor/entry/editor_module.h"
#include "framework/nu/nu_dll.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoWorkspace =
    "editor.open: there is no workspace without the application; the file was opened only\n";
constexpr std::string_view kNoWindows =
    "editor.open: the editor needs a window system; nothing was opened\n";

std::string Argument(const std::vector<std::string_view>& pieces, std::size_t index) {
  return index < pieces.size() ? std::string(platform::Trim(pieces[index])) : std::string();
}

bool IsExistingFile(const fs::path& path) {
  std::error_code failure;
  return fs::exists(path, failure);
}

// OPEN(file, function, option).
class EditorOpen final : public nu::NuMethod {
 public:
  bool ParseArguments(std::string_view text, nu::NuDLL&) override {
    nu::ClearErrorLog();
    request_ = ParseOpenArguments(text);
    return true;
  }

  bool Run(double& result, nu::NuDLL&) override {
    result = 0;
    EditorShell* shell = EditorModule::Get().Shell();
    if (shell == nullptr) {
      std::fputs(kNoWindows.data(), stderr);
      return true;
    }
    shell->App().SetPerUser(request_.file != kSharedModeText);
    if (!shell->ShowEditor() || !IsExistingFile(request_.file)) return true;
    fs::path file = ResolveBareName(request_.file).value_or(fs::path(request_.file));
    if (request_.function.empty()) {
      shell->App().OpenDocumentFile(file);
    } else {
      shell->OpenAtFunction(file, request_.function);
    }
    if (platform::EqualsNoCase(request_.option, kWorkspaceOptionText)) {
      if (AddToWorkspace(file) == AddOutcome::NoWorkspace) std::fputs(kNoWorkspace.data(), stderr);
      shell->RefreshWorkspace();
    }
    return true;
  }

 private:
  OpenRequest request_;
};

class EditorScriptObject final : public nu::NuDLL {
 public:
  EditorScriptObject() { DeclareMembers({}, {{&open_, kOpenMethodName}}); }

 private:
  EditorOpen open_;
};

}  // namespace

EditorModule& EditorModule::Get() {
  static EditorModule module;
  return module;
}

EditorModule::EditorModule() : windows_(MakeEditorWindowServices()) {}

// The script object goes before the windows that its method opens.
EditorModule::~EditorModule() { UnloadScriptObject(); }

nu::NuDLL* EditorModule::ScriptObject() {
  if (scriptObject_ == nullptr) scriptObject_.reset(new (std::nothrow) EditorScriptObject);
  return scriptObject_.get();
}

OpenRequest ParseOpenArguments(std::string_view text) {
  const std::vector<std::string_view> pieces = coreutil::SplitArguments(text);
  OpenRequest request{Argument(pieces, 0), Argument(pieces, 1), Argument(pieces, 2)};
  return request;
}

std::optional<fs::path> ResolveBareName(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::error_code failure;
  fs::path full = fs::absolute(fs::path(std::string(name)), failure);
  if (failure) return std::nullopt;
  return full;
}

}  // namespace kavolt::editor

KAVOLT_EXPORT std::int32_t EditorPreTranslateMessage(kavolt::abi::LoopMessage*) { return 0; }

static_assert(
    std::is_same_v<decltype(EditorPreTranslateMessage), kavolt::abi::EditorPreTranslateEntry>);
static_assert(std::is_same_v<decltype(EditorIdle), kavolt::abi::EditorIdleEntry>);

KAVOLT_EXPORT std::int32_t EditorIdle() {
  try {
    if (kavolt::editor::EditorShell* shell = kavolt::editor::EditorModule::Get().Shell())
      shell->Idle();
  } catch (...) {  // an idle pass that fails is dropped; the next one runs anew
  }
  return 1;
}

KAVOLT_EXPORT kavolt::abi::Outcome EditorScriptEntry(kavolt::abi::Word context, const char* path,
                                                     const char* text, void* value,
                                                     kavolt::abi::HostCallback callback,
                                                     std::int32_t action) {
  using kavolt::abi::Outcome;
  namespace editor = kavolt::editor;
  editor::EditorModule* module = nullptr;
  try {
    module = &editor::EditorModule::Get();
  } catch (...) {  // made again on the next call; nothing may reach the core
    return Outcome::Refused;
  }
  kavolt::nu::NuDLL* object = module->ScriptObject();
  if (object == nullptr) return Outcome::Refused;
  if ((action & kavolt::abi::kActionMask) ==
      static_cast<std::int32_t>(kavolt::abi::Action::Release)) {
    module->UnloadScriptObject();
    return Outcome::Handled;
  }
  return object->Dispatch(context, path, text, value, callback, action);
}
