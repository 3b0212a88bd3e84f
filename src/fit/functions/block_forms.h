// The forms of the functions for a block of points, as each file of models/ lists them beside the
// functions that it defines. The table of the library gathers the lists where it is built.
#pragma once

#include <span>

#include "abi/fit_function.h"

namespace kavolt::fitfuncs {

struct BlockForm {
  abi::FitFunction* func;
  abi::FitBlockFunction* block;
};

std::span<const BlockForm> ExpectedValueBlockForms();
std::span<const BlockForm> ExponentialBlockForms();
std::span<const BlockForm> GrowthAndYieldBlockForms();
std::span<const BlockForm> PeakBlockForms();
std::span<const BlockForm> PowerAndLogBlockForms();
std::span<const BlockForm> RationalBlockForms();
std::span<const BlockForm> SigmoidBlockForms();

}  // namespace kavolt::fitfuncs
