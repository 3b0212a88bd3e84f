// How the core calls a script object.
#pragma once

#include <cstdint>

#include "abi/export.h"
#include "abi/host.h"

namespace kavolt::abi {

// The comments say what the entry's `value` points to.
enum class Action : std::int32_t {
  AssignNumber = 17,   // double
  FetchNumber = 18,    // double; with an empty member name, lists the members instead
  AssignText = 19,     // C string
  FetchText = 20,      // buffer of kTextCapacity characters
  QueryStatus = 30,    // std::int32_t, for the status word of the previous call
  FetchCount = 2051,   // double
  AssignCount = 2052,  // double
  RunMethod = 3073,    // double, for the result
  MayCreate = 4096,    // ZAVEModuleInit only
  Release = 4097,      // ZAVEModuleInit and NuboEntry
  Create = 4102,       // ZAVEModuleInit only
};

// Only these bits of an action code count.
inline constexpr std::int32_t kActionMask = 0xFFFF;
// Added to an action code, asks for a quiet call: methods are looked up but not run.
inline constexpr std::int32_t kQuietFlag = 0x8000;

enum class Outcome : std::int32_t { Unknown = 0, Handled = 1, Refused = 2 };

enum class StatusWord : std::int32_t {
  Normal = -1,
  Quiet = 0,
  QuietFailure = 1,
  QuietSubMemberFailure = 2,
};

// NUDLL, NonLinearFit and NuboEntry. To reach a member, `path` is null or names the method or
// sub-object that owns it, and `text` names the member. To run a method, `path` names it and
// `text` holds its arguments.
using ScriptObjectEntry = Outcome(Word context, const char* path, const char* text, void* value,
                                  HostCallback callback, std::int32_t action);

// ZAVEModuleInit.
using InstanceEntry = Outcome(Word context, std::int32_t action, Word reserved1,
                              HostCallback callback, Word reserved2);

}  // namespace kavolt::abi
