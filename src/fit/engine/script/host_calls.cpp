#include "fit/engine/script/host_calls.h"

#include <algorithm>

#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/residuals.h"
#include "fit/engine/problem/evaluator.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/curve_commands.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/session.h"
#include "fit/engine/script/methods.h"

namespace kavolt::fit::member {
namespace {

constexpr FitError kProbedError{65};

enum class NumberCode {
  Step = 1,
  XBegin,
  XEnd,
  XPoints,
  NoFitCurve,
  Unused,
  ChiSquare,
  MaxIter,
  Tolerance,
  DerivStep,
  InitNfitPts,
};

FitError PrepareDependent(FitObject& fit, abi::Word dependent) {
  if (const FitError error = RequireFunction(fit); error != FitError::None) return error;
  if (dependent >= 0 && dependent < fit.data.DependentCount()) return PrepareEvaluation(fit);
  return fit.errors.Fail("There is no such dependent dataset.");
}

}  // namespace

FitError CurvesByKind(const MemberCall& call) {
  return MakeCurvesByKind(call.fit, abi::FromWord<CurveRecipe>(call.argument), call.Text());
}

FitError SubtractFit(const MemberCall& call) {
  FitError error = RequireFunctionAndData(call.fit);
  if (error == FitError::None) error = PrepareEvaluation(call.fit);
  return error != FitError::None ? error : SubtractFitFromDataset(call.fit, 0, call.Argument());
}

FitError NumberByCode(const MemberCall& call) {
  FitObject& fit = call.fit;
  FitSettings& settings = fit.settings;
  switch (abi::FromWord<NumberCode>(call.argument)) {
    case NumberCode::Step:
      if (call.fetches) return call.Give(settings.step);
      settings.step = std::max(call.Integer(), 1);
      return FitError::None;
    case NumberCode::XBegin:
      return call.Exchange(fit.curves.range.begin);
    case NumberCode::XEnd:
      return call.Exchange(fit.curves.range.end);
    case NumberCode::XPoints:
      return call.Exchange(settings.xPoints);
    case NumberCode::NoFitCurve:
      return call.Exchange(settings.noFitCurve);
    case NumberCode::Unused:
      return FitError::None;
    case NumberCode::ChiSquare:
      return call.Exchange(fit.statistics.chiSquare.reduced);
    case NumberCode::MaxIter:
      return call.Exchange(settings.maxIter);
    case NumberCode::Tolerance:
      return call.Exchange(settings.tolerance);
    case NumberCode::DerivStep:
      return call.Exchange(settings.derivStep);
    case NumberCode::InitNfitPts:
      return call.Exchange(settings.initNfitPts);
  }
  return FitError::Failed;
}

FitError IterateLive(const MemberCall& call) {
  return RunMinimiser(call, {.kind = RunKind::Live, .count = static_cast<double>(call.argument)});
}

FitError Publish(const MemberCall& call) {
  const FitError error = RequireFunction(call.fit);
  if (error == FitError::None) PublishParameters(call.fit);
  return error;
}

FitError CleanUp(const MemberCall& call) {
  CleanUpFitData(call.fit);
  return FitError::None;
}

FitError ProbeMessages(const MemberCall& call) {
  call.fit.errors.last = kProbedError;
  return call.fit.errors.msgPrompt == ErrorState::kSilent ? FitError::Failed : FitError::None;
}

FitError ValueAtX(const MemberCall& call) {
  FitObject& fit = call.fit;
  const FitError error = PrepareDependent(fit, call.argument);
  const std::span x(static_cast<const double*>(call.value) + 1, fit.data.VariablesPerSet());
  call.Give(error == FitError::None
                ? EvalDependentAtX(fit, static_cast<int>(call.argument), call.Integer(), x)
                : kMissingValue);
  return error == FitError::None && IsMissing(call.Number()) ? FitError::Failed : error;
}

FitError XForValue(const MemberCall& call) {
  if (PrepareDependent(call.fit, call.argument) != FitError::None) return FitError{0};
  const Vector roots = FindXForValue(call.fit, static_cast<int>(call.argument), call.Number());
  std::ranges::copy(roots, static_cast<double*>(call.value));
  return static_cast<FitError>(roots.size());
}

FitError ResetCompiledCode(const MemberCall& call) {
  call.fit.library.Compiler().ResetAllCompiledCode();
  return FitError::None;
}

FitError EditorNotice(const MemberCall& call) {
  return FitError{call.fit.library.Compiler().EditorNoticeMethod(
      abi::FromWord<abi::EditorNotice>(call.argument),
      static_cast<const abi::EditedCode*>(call.value))};
}

FitError CompileRequest(const MemberCall& call) {
  return FitError{call.fit.library.Compiler().CompileRequestMethod(
      abi::FromWord<abi::EditorNotice>(call.argument))};
}

}  // namespace kavolt::fit::member
