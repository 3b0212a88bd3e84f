#include "core/values/value_loader.h"

#include <fmt/format.h>

#include "core/core.h"
#include "core/routines/routines.h"
#include "core/script/object_table.h"
#include "core/values/argument_list.h"

namespace kavolt::core {
namespace {

namespace type = nubo::type;
using Kind = abi::ValueEntryKind;

ValueLibrary* current = nullptr;

void* ResolveRoutine(const char* name, abi::Word* /*state*/) {
  return FindRoutine(platform::ViewOf(name));
}

// The tree types' ids, the collection of a node's children among them.
bool IsTreeTypeId(nubo::TypeCode code) {
  using abi::TreeTypeId;
  const auto kind = static_cast<TreeTypeId>(nubo::ElementTypeOf(code));
  const nubo::TypeCode flags = code & ~0xFFFF;
  if (kind == TreeTypeId::TreeNode) return flags == 0 || flags == abi::kCollectionFlag;
  return flags == 0 && kind >= TreeTypeId::PropertyNode && kind <= TreeTypeId::PrefixCollection;
}

// The others take a text or a reference as their source.
bool IsDeclaredByFrame(nubo::TypeCode code, std::int32_t count) {
  const nubo::TypeCode kind = nubo::ElementTypeOf(code);
  if (kind == type::kView || kind == type::kPointer) return false;
  if ((code & (type::kLocalSeries | type::kAnyMatrix)) != 0) return true;
  if (nubo::IsNumberTypeCode(kind)) return (code & type::kAnySeries) != 0;
  return kind > type::kDoubleTriple || count == 0;
}

}  // namespace

ValueLibrary::ValueLibrary(Core& core)
    : core_(core),
      entry_(core.Plugin(abi::kValueLibrary).Find<abi::CreateValueEntry>(abi::kCreateValueName)) {
  if (entry_ == nullptr) throw platform::LibraryError("the value library has no entry");
  if (current != nullptr) throw std::logic_error("the value library is already in use");
  current = this;
  const coreutil::HostLink host = nubo::Host() = core.Host();
  Register(Kind::HostCallback, abi::ToWord(host.Callback()), host.Context());
  Register(Kind::ErrorCallback, abi::ToWord(&NoteReport));
  Register(Kind::RoutineResolver, abi::ToWord(&ResolveRoutine));
  Register(Kind::TextListCallback, abi::ToWord(&ExchangeTextList));
  SetGuards({});
}

ValueLibrary::~ValueLibrary() {
  current = nullptr;
  nubo::Host() = {};
}

void ValueLibrary::Register(Kind kind, abi::Word function, abi::Word context) {
  entry_(context, function, 0, static_cast<std::int32_t>(kind));
}

void ValueLibrary::SetGuards(abi::GuardSettings guards) {
  entry_(0, 0, guards.word, static_cast<std::int32_t>(Kind::GuardSettings));
}

nubo::ValuePtr ValueLibrary::NewTreeType(nubo::TypeCode code, const void* frame) {
  if (trees_ == nullptr) {
    trees_ =
        core_.Plugin(abi::kTreeTypesLibrary).Find<abi::CreateObjectEntry>(abi::kCreateObjectName);
    if (trees_ == nullptr) throw platform::LibraryError("the tree types have no entry");
  }
  void* value = trees_(code, abi::ToWord(frame), 0, 0);
  if (value == nullptr) throw ValueError(fmt::format("type {:#x}", code), nubo::Error::Failed);
  return nubo::ValuePtr(static_cast<nubo::CScriptNuboObject*>(value));
}

nubo::ValuePtr ValueLibrary::New(nubo::TypeCode code, const void* source, std::int32_t count) {
  if (IsTreeTypeId(code)) return NewTreeType(code, source);
  void* value = entry_(code, abi::ToWord(source), count, static_cast<std::int32_t>(Kind::Create));
  if (value == nullptr) throw ValueError(fmt::format("type {:#x}", code), nubo::Error::Failed);
  return nubo::ValuePtr(static_cast<nubo::CScriptNuboObject*>(value));
}

nubo::ValuePtr ValueLibrary::NewVariable(const nubo::Element& element) {
  nubo::ValuePtr variable = New(nubo::kElementTypeCodes[element.index()], nullptr, 0);
  variable->WriteElement(element, {});
  return variable;
}

Value ValueLibrary::Create(nubo::TypeCode code, const Arguments& arguments, std::int32_t count) {
  if (arguments.empty()) return {*this, New(code, nullptr, count)};
  if (IsDeclaredByFrame(code, count)) {
    const ArgumentList list(*this, arguments);
    nubo::CCallFrame frame(list.Objects());
    return {*this, New(code, &frame, count)};
  }
  if (arguments.size() > 1) throw ValueError("declaration", nubo::Error::ArgumentCount);
  const Argument::Content& source = arguments.front().Get();
  if (code == type::kView || code == type::kPointer) {
    const auto* target = std::get_if<nubo::ObjectRef>(&source);
    if (target == nullptr) throw ValueError("declaration", nubo::Error::WrongObject);
    return {*this, New(code, target, count)};
  }
  if (nubo::ElementTypeOf(code) >= type::kView)
    throw ValueError("declaration", nubo::Error::WrongObject);
  if (const auto* text = std::get_if<std::string>(&source))
    return {*this, New(code, text->c_str(), count)};
  Value value(*this, New(code, nullptr, count));
  value.Assign(arguments.front());
  return value;
}

Value ValueLibrary::CreatePointer(nubo::Declaration declaration, std::int32_t count) {
  Value pointer = Create(type::kPointer, {}, count);
  const nubo::Error error = pointer->SetDeclaration(declaration);
  if (Failed(error)) throw ValueError("declaration", error);
  return pointer;
}

void ValueLibrary::NoteReport(const abi::ErrorReport* report) {
  if (current != nullptr) current->lastReport_ = nubo::Error{report->code};
}

std::int32_t ValueLibrary::ExchangeTextList(nubo::TextList* texts, const char* name,
                                            abi::TextListDirection direction) {
  if (current == nullptr || platform::ViewOf(name).empty()) return 0;
  auto& lists = current->textLists_;
  if (direction == abi::TextListDirection::Store) {
    lists[name] = *texts;
    return 1;
  }
  const auto found = lists.find(name);
  if (found == lists.end()) return 0;
  *texts = found->second;
  return 1;
}

}  // namespace kavolt::core
