#include "fit/engine/state/error_state.h"

namespace kavolt::fit {

void ErrorState::Show(const coreutil::HostLink& host, FitError code) {
  const std::string text = std::exchange(pending_, {});
  if (code == FitError::None || msgPrompt == kSilent) return;
  if (code == FitError::MutualDependency && msgPrompt == kNoDependencyWarning) return;

  const auto number = static_cast<std::int32_t>(code);
  if (code != FitError::ZeroDiagonal && code != FitError::MutualDependency) {
    const std::string words = code == FitError::Failed ? text : ErrorText(code, text);
    if (!words.empty()) host.ReportFailure(number, words);
  }
  if (number >= kFirstReportedError) {
    host.Send(abi::Request::ShowFitError, number, text.empty() ? nullptr : text.c_str());
  }
}

FitError ErrorState::ReportFitError(const coreutil::HostLink& host, FitError code) {
  Show(host, code);
  if (code != FitError::MutualDependency || msgPrompt != kNoDependencyWarning) last = code;
  return code;
}

}  // namespace kavolt::fit
