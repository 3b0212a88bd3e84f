// The value library, valuert: the values of scripts and of Kavolt C (C-style variables, strings,
// files, series and matrices, bound to the core's data or local) with their operators and
// methods. It may include abi, platform, coreutil and framework/nubo, and never the core, which it
// reaches through the host's callback; each value owns its elements or borrows the core's memory.
// This header holds the library's module, what it keeps once for all its values: the host's
// registrations through the factory entry. It is constant-initialised, so the entry's first call
// finds it, with nothing registered, and it ends when the library is unloaded.
#pragma once

#include <optional>
#include <string_view>

#include "abi/host_routines.h"
#include "abi/value_library.h"
#include "framework/nubo/call_frame.h"

namespace kavolt::value {

// Every value is written in the framework's terms.
using namespace nubo;

struct Registrations {
  abi::GuardSettings guards;
  abi::ErrorCallback errorCallback = nullptr;
  abi::RoutineResolver routineResolver = nullptr;
  abi::TextListCallback textListCallback = nullptr;
  abi::Word resolverState = 0;  // the routine resolver's own, between its calls
};

Registrations& Registered();

// `offered` becomes the error callback if there is none yet.
void ReportError(Error code, abi::ErrorCallback offered = nullptr);

// The value of an expression, by the host.
inline std::optional<double> EvaluateText(std::string_view text) { return Host().Evaluate(text); }
double EvaluateTextToDouble(std::string_view text);

void* FindHostRoutine(const char* name);

// Null if the host has no such routine.
template <class Signature>
Signature* GetHostRoutine(abi::RoutineName<Signature> name) {
  return reinterpret_cast<Signature*>(FindHostRoutine(name.text));
}

}  // namespace kavolt::value
