// The entry of the value library, and what the core registers through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "abi/host.h"

namespace kavolt::abi {

inline constexpr char kValueLibrary[] = "valuert";
inline constexpr char kCreateValueName[] = "CreateValue";

// Each comment gives the entry's first three arguments.
enum class ValueEntryKind : std::int32_t {
  Create = 0,            // (type word, source, count or bits); so is every kind not listed here
  HostCallback = 1,      // (context, HostCallback, -)
  GuardSettings = 4,     // (-, -, GuardSettings::word)
  ErrorCallback = 5,     // (-, ErrorCallback, -); the first one given is kept
  RoutineResolver = 6,   // (-, RoutineResolver, -)
  TextListCallback = 7,  // (-, TextListCallback, -)
};

// Answers a new nubo::CScriptNuboObject, which the caller deletes, or null. The source may be null;
// otherwise it is an initial text for a C-style number or array, an ObjectRef for a view or a
// pointer, and the call frame of the declaration for everything else.
using CreateValueEntry = void*(Word typeWord, Word source, Word count, std::int32_t kind);

struct GuardSettings {
  std::uint32_t word = 0;

  static constexpr GuardSettings On(std::uint8_t length) {
    return {std::uint32_t{length} << 8 | 1};
  }

  // New arrays are filled with a pattern, and checked for an overrun when they end.
  constexpr bool GuardsArrays() const { return (word & 0xFF) != 0; }
  constexpr bool GuardsProducts() const { return (word & 1) != 0; }
  // In bytes. A length above 127 counts as none.
  constexpr std::uint32_t Length() const { return (word & 0x8000) != 0 ? 0 : word >> 8 & 0x7F; }
};

struct ErrorReport;
using ErrorCallback = void (*)(const ErrorReport* report);

// Code 0 is reported at the start of every creation.
struct ErrorReport {
  std::int32_t code = 0;
  ErrorCallback callback = nullptr;
};

// Answers the routine's address or null. The library keeps `state` for the resolver's own use.
using RoutineResolver = void* (*)(const char* name, Word* state);

enum class TextListDirection : std::int32_t { Store = 0, Load = 1 };

// Exchanges a list with the host's list of that name, and answers 1 for success.
using TextListCallback = std::int32_t (*)(std::vector<std::string>* texts, const char* name,
                                          TextListDirection direction);

}  // namespace kavolt::abi
