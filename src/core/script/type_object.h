// The type object, whose redirections all go to the results log.
#pragma once

#include "core/script/object_table.h"

namespace kavolt::core {

// type.redirection, type.BeginResults() and type.EndResults(). Every destination that redirection
// can name is the results log here; the two methods set an entry off in it by flushing.
class TypeObject : public ScriptObject {
 public:
  explicit TypeObject(Core& core) : core_(core) {}

  abi::Outcome Perform(abi::Action action, const std::string& member, const std::string& arguments,
                       void* value) override;

 private:
  Core& core_;
  double redirection_ = 0;
};

}  // namespace kavolt::core
