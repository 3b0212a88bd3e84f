// Names that the library reserves for models that it does not compute, and its error-path test.

#include "fit/functions/convention.h"

namespace kavolt::fitfuncs {
namespace {

// Without a value to give, a placeholder must not answer as if it had given one.
std::int32_t Refuse(const Call& call, bool claimsDerivatives) {
  if ((call.flags & abi::kFitQuery) != 0) return claimsDerivatives;
  return (call.flags & (abi::kFitValue | abi::kFitDerivatives)) != 0 ? abi::kFitFailed : Echo(call);
}

}  // namespace

KAVOLT_FIT_FUNCTION(RationalEVP) { return Refuse(call, true); }
KAVOLT_FIT_FUNCTION(BelehradekEVP) { return Refuse(call, false); }
KAVOLT_FIT_FUNCTION(LangmuirTS1) { return Refuse(call, false); }

#define KAVOLT_ALIAS(name, function) \
  KAVOLT_EXPORT abi::FitFunction name __attribute__((alias(#function)))

KAVOLT_ALIAS(ChapmanEVP1, BelehradekEVP);
KAVOLT_ALIAS(ChapmanEVP2, BelehradekEVP);
KAVOLT_ALIAS(ChapmanEVP3, BelehradekEVP);
KAVOLT_ALIAS(LangmuirTS2, LangmuirTS1);
KAVOLT_ALIAS(Rational4P, LangmuirTS1);
KAVOLT_ALIAS(ExpCSum1, LangmuirTS1);
KAVOLT_ALIAS(ExpCSum2, LangmuirTS1);
KAVOLT_ALIAS(ExpCSumEVP, LangmuirTS1);
KAVOLT_ALIAS(Prunty, LangmuirTS1);
KAVOLT_ALIAS(BentHyperblSmp, LangmuirTS1);

// Shows what the unguarded steps give, in the places of the derivatives.
KAVOLT_FIT_FUNCTION(errtest) {
  if ((call.flags & abi::kFitQuery) != 0) return true;
  if ((call.flags & (abi::kFitValue | abi::kFitDerivatives)) == 0) return Echo(call);
  const double* p = call.p;
  call.y[1] = (call.flags & abi::kFitValue) != 0 ? p[1] * p[2] : p[1] / p[2];
  call.dydp[1] = std::log(p[1]);
  call.dydp[2] = PowerOrZero(-2, p[3]);
  call.dydp[3] = ExpOrZero(p[1]);
  return abi::kFitServed;
}

}  // namespace kavolt::fitfuncs
