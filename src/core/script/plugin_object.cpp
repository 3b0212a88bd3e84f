#include "core/script/plugin_object.h"

#include "core/core.h"
#include "core/script/plugin_entry.h"
#include "core/script/script_error.h"

namespace kavolt::core {
namespace {

using abi::Action;
using abi::Outcome;

}  // namespace

PluginObject::PluginObject(Core& core, std::string_view library, Protocol protocol)
    : host_(core.Host()), protocol_(protocol) {
  const char* const entryName = protocol == Protocol::Nudll    ? "NUDLL"
                                : protocol == Protocol::Nubo   ? "NuboEntry"
                                : protocol == Protocol::Editor ? "EditorScriptEntry"
                                                               : "NonLinearFit";
  entry_ = RequireEntry<abi::ScriptObjectEntry>(core, library, entryName);
  if (protocol != Protocol::Fitter) return;
  instanceEntry_ = RequireEntry<abi::InstanceEntry>(core, library, "ZAVEModuleInit");
  if (ManageInstance(Action::MayCreate) != Outcome::Handled ||
      ManageInstance(Action::Create) != Outcome::Handled) {
    Fail("cannot start {}", library);
  }
}

PluginObject::~PluginObject() {
  if (protocol_ == Protocol::Nubo || protocol_ == Protocol::Editor)
    Call(Action::Release, nullptr, "", nullptr);
  if (protocol_ == Protocol::Fitter) ManageInstance(Action::Release);
}

Outcome PluginObject::Perform(Action action, const std::string& member,
                              const std::string& arguments, void* value) {
  if (action == Action::RunMethod) return Call(action, member.c_str(), arguments.c_str(), value);
  const std::size_t dot = member.rfind('.');
  if (dot == std::string::npos) return Call(action, nullptr, member.c_str(), value);
  if (protocol_ == Protocol::Fitter) return Outcome::Unknown;  // It has no sub-members.
  return Call(action, member.substr(0, dot).c_str(), member.c_str() + dot + 1, value);
}

Outcome PluginObject::Call(Action action, const char* path, const char* text, void* value) const {
  return entry_(host_.Context(), path, text, value, host_.Callback(),
                static_cast<std::int32_t>(action));
}

Outcome PluginObject::ManageInstance(Action action) const {
  return instanceEntry_(host_.Context(), static_cast<std::int32_t>(action), 0, host_.Callback(), 0);
}

}  // namespace kavolt::core
