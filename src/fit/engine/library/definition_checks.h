// The rules that a definition's names and options must keep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fit/engine/library/definition.h"
#include "fit/engine/library/host_services.h"
#include "fit/engine/library/library_ui.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// Scripts read these numbers as ISBADFUNC.
enum class NameFault : std::int32_t {
  None = 0,
  ReservedDependent = 16,
  NoDependent = 32,
  ReservedIndependent = 64,
  NoIndependent = 128,
  ReservedParameter = 256,
  NoFunctionName = 512,
  SystemParameter = 1024,
};

NameFault CheckVariableNames(const HostLink& host, const FitFuncDef& definition);
StringId MessageFor(NameFault fault);

// Only equations can be compiled: a script becomes equations, and an expression loses the option
// with a message. True if the definition was changed.
bool FixCompileOptionForForm(const HostLink& host, FitFuncDef& definition);

// For an edit in progress. Both show a message when they answer false.
bool CanCompileForm(LibraryUi& ui, Keyword form);
bool CheckIndepVarCount(LibraryUi& ui, std::string_view list);

// An example formula in the definition's form and with its names.
std::string BuildDefaultFormulaText(const FitFuncDef& definition);

}  // namespace kavolt::fit
