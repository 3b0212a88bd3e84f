// The core's link to the value library.
#pragma once

#include <cstdint>
#include <string>

#include "abi/tree_types.h"
#include "abi/value_library.h"
#include "core/values/value.h"
#include "platform/text.h"

namespace kavolt::core {

class Core;

// Loads the value library, connects it to the core and makes values. Its callbacks carry no
// context, so only one can exist at a time. Whatever cannot be made throws ValueError.
class ValueLibrary {
 public:
  explicit ValueLibrary(Core& core);
  ValueLibrary(const ValueLibrary&) = delete;
  ValueLibrary& operator=(const ValueLibrary&) = delete;
  ~ValueLibrary();

  // As a declaration with these arguments would; a plain number takes its one argument by
  // assignment. `count` is the size of an array, the number of blocks or layers, or of bits.
  Value Create(nubo::TypeCode code, const Arguments& arguments = {}, std::int32_t count = 0);

  // A pointer to elements of that type, or `count` of them.
  Value CreatePointer(nubo::Declaration declaration, std::int32_t count = 0);

  // The factory itself. The tree types come from their own library, loaded when first asked for.
  nubo::ValuePtr New(nubo::TypeCode code, const void* source, std::int32_t count);
  nubo::ValuePtr NewVariable(const nubo::Element& element);

  void SetGuards(abi::GuardSettings guards);

  // What the library has reported since it began to make the last value, be that an argument. A
  // value that could not be initialised or bound is made all the same.
  nubo::Error LastReport() const { return lastReport_; }

  // The lists that series and string arrays load and store by name.
  platform::NameMap<nubo::TextList>& TextLists() { return textLists_; }

 private:
  static void NoteReport(const abi::ErrorReport* report);
  static std::int32_t ExchangeTextList(nubo::TextList* texts, const char* name,
                                       abi::TextListDirection direction);

  void Register(abi::ValueEntryKind kind, abi::Word function, abi::Word context = 0);

  nubo::ValuePtr NewTreeType(nubo::TypeCode code, const void* frame);

  Core& core_;
  abi::CreateValueEntry* entry_;
  abi::CreateObjectEntry* trees_ = nullptr;
  nubo::Error lastReport_ = nubo::Error::None;
  platform::NameMap<nubo::TextList> textLists_;
};

}  // namespace kavolt::core
