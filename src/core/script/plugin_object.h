// A script object served by a component's entry.
#pragma once

#include <string_view>

#include "core/script/object_table.h"
#include "coreutil/host_link.h"

namespace kavolt::core {

// A script object that is served by a library's entry.
class PluginObject : public ScriptObject {
 public:
  enum class Protocol {
    Nudll,   // NUDLL
    Nubo,    // NuboEntry
    Fitter,  // NonLinearFit, with ZAVEModuleInit
    Editor,  // EditorScriptEntry, released as NuboEntry is
  };

  // Throws ScriptError if the library cannot be loaded or lacks the entry.
  PluginObject(Core& core, std::string_view library, Protocol protocol);
  ~PluginObject() override;

  abi::Outcome Perform(abi::Action action, const std::string& member, const std::string& arguments,
                       void* value) override;

 private:
  abi::Outcome Call(abi::Action action, const char* path, const char* text, void* value) const;
  abi::Outcome ManageInstance(abi::Action action) const;

  coreutil::HostLink host_;
  Protocol protocol_;
  abi::ScriptObjectEntry* entry_ = nullptr;
  abi::InstanceEntry* instanceEntry_ = nullptr;
};

}  // namespace kavolt::core
