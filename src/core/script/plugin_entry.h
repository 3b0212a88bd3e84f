// Finding a library's entry when a statement needs it.
#pragma once

#include "core/core.h"
#include "core/script/script_error.h"

namespace kavolt::core {

// An export of a library, which is loaded on first use. The statement fails without it.
template <class Signature>
Signature* RequireEntry(Core& core, std::string_view library, const char* name) {
  try {
    if (Signature* entry = core.Plugin(library).Find<Signature>(name)) return entry;
  } catch (const platform::LibraryError& error) {
    Fail("cannot load {}: {}", library, error.what());
  }
  Fail("{} has no entry {}", library, name);
}

}  // namespace kavolt::core
