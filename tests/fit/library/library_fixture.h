// The function library's tests' help: the text of a function's definition.
#pragma once

#include <fmt/core.h>

#include "support/session_test.h"

namespace kavolt::fit {

// A definition of y(x; a, b). `general` and `rest` come first, and so override what follows them.
inline std::string DefinitionText(std::string_view name, std::string_view general,
                                  std::string_view formula, std::string_view rest = "") {
  return fmt::format(
      "[GENERAL INFORMATION]\n{}\nFunction Name={}\nNumber Of Parameters=2\n"
      "Number Of Independent Variables=1\nNumber Of Dependent Variables=1\n[FORMULA]\n{}\n{}\n"
      "[FITTING PARAMETERS]\nNames=a,b\nInitial Values=1(V),1(V)\n"
      "[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=\n",
      general, name, formula, rest);
}

}  // namespace kavolt::fit
