// The fitter window's own texts by string id: page titles, tips and messages.
#pragma once

#include <string_view>

namespace kavolt::fit {

enum FitterString : int {
  kBasicModeHint = 1902,
  kEndSessionQuestion = 4109,
  kSystemVariablesMessage = 4116,
  kIncorrectDefinitionMessage = 4117,
  kReservedNamesMessage = 4118,
  kCancelString = 23654,
  kOkString = 23657,
};

inline constexpr std::string_view kFitterCaption = "NonLinear Curve Fitting";
inline constexpr std::string_view kCompiledMessage = "Compiled successfully.";
inline constexpr std::string_view kNoCodeEditorMessage =
    "This version of Kavolt cannot open Kavolt C code in Code Loom.";
inline constexpr std::string_view kNoFunctionInSession =
    "NULL fitfunc pointer, but in fitting session!";

// The text of a string id; empty for an id that has none.
std::string_view FitterText(int id);

}  // namespace kavolt::fit
