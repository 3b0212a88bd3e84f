// The built-in fitting functions, fitfuncs: each function's value and derivatives as an export
// that the fitter calls through abi::FitFunction, in models/, and the table from which their
// definition files are generated. Each file of models/ lists the block forms of its functions, and
// the table gathers those lists once, at the library's first look-up, and refuses a name or a form
// given twice. It may include abi, platform and coreutil, and holds no state beyond that table.
// This header holds the functions of the library, with what their definition files and the manual
// say about them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "abi/fit_function.h"
#include "fit/functions/block_forms.h"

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

// The rows in their order, which is that of the look-up and of the self-test's listing.
std::span<const FitFuncEntry> FitFuncTable();

// The rows with the block forms of their functions. A name that two rows give (case aside) would
// leave the later row unreachable, a second block form of a function would replace the first, and
// a block form of a function that no row has could never be asked for: each is a fault of the
// library, refused with std::invalid_argument, which names it.
class FunctionTable {
 public:
  FunctionTable(std::span<const FitFuncEntry> rows,
                std::initializer_list<std::span<const BlockForm>> blockForms);

  // Case does not count. Null if there is no such function.
  const FitFuncEntry* Find(std::string_view name) const;
  // Null for a function without one.
  abi::FitBlockFunction* BlockFormOf(const FitFuncEntry& row) const;

 private:
  abi::FitBlockFunction* FormOf(abi::FitFunction* func) const;

  std::span<const FitFuncEntry> rows_;
  std::vector<BlockForm> blockForms_;
};

// The library's table, built when the library is first asked for a function.
const FunctionTable& Functions();

// Case does not count. Null if there is no such function.
const FitFuncEntry* FindFunction(std::string_view name);

}  // namespace kavolt::fitfuncs
