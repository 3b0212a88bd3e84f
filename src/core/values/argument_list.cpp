#include "core/values/argument_list.h"

#include "core/values/value_loader.h"

namespace kavolt::core {

ArgumentList::ArgumentList(ValueLibrary& library, std::span<const Argument> arguments)
    : library_(library) {
  for (const Argument& argument : arguments) {
    objects_.push_back(
        std::visit([this](const auto& content) { return ObjectFor(content); }, argument.Get()));
  }
}

nubo::CScriptNuboObject* ArgumentList::ObjectFor(const nubo::ObjectRef& ref) {
  return ref.subscript.IsEmpty() ? ref.object : Keep(library_.New(nubo::type::kView, &ref, 0));
}

nubo::CScriptNuboObject* ArgumentList::ObjectFor(const nubo::Element& element) {
  return Keep(library_.NewVariable(element));
}

nubo::CScriptNuboObject* ArgumentList::ObjectFor(const std::string& text) {
  nubo::CScriptNuboObject* pointer = Keep(library_.New(nubo::type::kPointer, nullptr, 0));
  pointer->SetDeclaration({nubo::type::kChar});
  pointer->SetPointer(texts_.emplace_back(text).data());
  return pointer;
}

nubo::CScriptNuboObject* ArgumentList::Keep(nubo::ValuePtr temporary) {
  return temporaries_.emplace_back(std::move(temporary)).get();
}

}  // namespace kavolt::core
