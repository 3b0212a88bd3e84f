// The built-in fitting functions, fitfuncs: each function's value and derivatives as an export
// that the fitter calls through abi::FitFunction, in models/, and the table from which their
// definition files are generated. It may include abi, platform and coreutil, and owns no state.
// This header holds the functions of the library, with what their definition files and the manual
// say about them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "abi/fit_function.h"

namespace kavolt::fitfuncs {

enum class Family : std::uint8_t {
  Peak,
  LineShape,
  Chromatography,
  Exponential,
  Growth,
  Sigmoid,
  Pharmacology,
  Polynomial,
  Rational,
  Adsorption,
  Power,
  Logarithm,
  Wave,
  ExpectedValue,
  Unusable,  // gets no definition file
};

struct FitFuncEntry {
  std::string_view name;
  abi::FitFunction* func;
  Family family;
  std::string_view parameters;  // separated by commas, as the variables are
  std::string_view formula;     // y in the script language
  std::string_view where;       // the equations for other names in the formula
  std::string_view independents = "x";

  static std::int16_t Count(std::string_view list) {
    return static_cast<std::int16_t>(std::ranges::count(list, ',') + 1);
  }
  std::int16_t ParameterCount() const { return Count(parameters); }
  std::int16_t IndependentCount() const { return Count(independents); }

  // Such a function takes any number of copies of the parameters that follow its baseline.
  bool IsReplicable() const {
    return family <= Family::Chromatography && parameters.starts_with("y0,");
  }
};

std::span<const FitFuncEntry> FitFuncTable();

// Case does not count. Null if there is no such function.
const FitFuncEntry* FindFunction(std::string_view name);

}  // namespace kavolt::fitfuncs
