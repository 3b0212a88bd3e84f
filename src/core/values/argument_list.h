// The value objects that stand for a call's arguments.
#pragma once

#include <list>
#include <span>
#include <string>
#include <vector>

#include "core/values/value.h"
#include "framework/nubo/call_frame.h"

namespace kavolt::core {

// The objects that stand for the arguments during one call.
class ArgumentList {
 public:
  ArgumentList(ValueLibrary& library, std::span<const Argument> arguments);

  nubo::CCallFrame::Arguments Objects() const { return objects_; }

 private:
  nubo::CScriptNuboObject* ObjectFor(const nubo::ObjectRef& ref);
  nubo::CScriptNuboObject* ObjectFor(const nubo::Element& element);
  nubo::CScriptNuboObject* ObjectFor(const std::string& text);

  nubo::CScriptNuboObject* Keep(nubo::ValuePtr temporary);

  ValueLibrary& library_;
  std::list<std::string> texts_;  // copies, since a pointer to char can be written through
  std::vector<nubo::ValuePtr> temporaries_;
  std::vector<nubo::CScriptNuboObject*> objects_;
};

}  // namespace kavolt::core
