// The run object, which runs a section of a script file.
#pragma once

#include "core/script/object_table.h"

namespace kavolt::core {

// run.section(file, section, arguments)
class RunObject : public ScriptObject {
 public:
  explicit RunObject(Core& core) : core_(core) {}

  abi::Outcome Perform(abi::Action action, const std::string& member, const std::string& arguments,
                       void* value) override;

 private:
  Core& core_;
};

}  // namespace kavolt::core
