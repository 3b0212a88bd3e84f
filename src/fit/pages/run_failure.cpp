#include "fit/pages/run_failure.h"

#include "fit/engine/state/error_state.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_strings.h"

namespace kavolt::fit {
namespace {

// The outcomes of a run that went through: the log says them itself.
bool WentThrough(FitError result) {
  switch (result) {
    case FitError::None:
    case FitError::Stopped:
    case FitError::Converged:
    case FitError::CannotReduce:
    case FitError::MutualDependency:
    case FitError::ZeroDiagonal:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReachedChiSquare(FitError result, int rounds) { return WentThrough(result) || rounds >= 1; }

std::optional<std::string> FailureWords(const FitObject& fit, FitError result) {
  if (WentThrough(result) || result == FitError::CompileFailed) return std::nullopt;
  const std::string& argument = fit.errors.Pending();
  std::string words = result == FitError::Failed ? argument : ErrorText(result, argument);
  // A formula that cannot be evaluated was said to the core, and not kept with the code.
  if (words.empty() && result == FitError::Failed) words = fit.code.VerifyFailure();
  if (words.empty()) words = "Error " + std::to_string(static_cast<int>(result));
  return words;
}

void ReportRunFailure(FitObject& fit, FitError result, platform::forms::FormHost& host) {
  const std::optional<std::string> words = FailureWords(fit, result);
  const bool silent = fit.errors.msgPrompt == ErrorState::kSilent;
  fit.errors.ReportFitError(fit.host, result);
  if (words.has_value() && !silent) host.Ask(kFitterCaption, *words, {});
}

}  // namespace kavolt::fit
