// The fitter's last error and the words for its message.
#pragma once

#include <string>
#include <utility>

#include "coreutil/host_link.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// The last error, and the words that go with the next one.
class ErrorState {
 public:
  static constexpr int kSilent = 0;
  static constexpr int kNoDependencyWarning = 2;

  int msgPrompt = 1;
  FitError last = FitError::None;

  // Returns the code, and keeps the text for the "%s" of its message.
  FitError With(FitError code, std::string argument) {
    pending_ = std::move(argument);
    return code;
  }

  // A failure that has no code of its own.
  FitError Fail(std::string reason) { return With(FitError::Failed, std::move(reason)); }

  // Tells the user of an error or a warning, unless MSGPROMPT forbids it, and uses up the text.
  void Show(const coreutil::HostLink& host, FitError code);

  // The same, and keeps the code as ERR.
  FitError ReportFitError(const coreutil::HostLink& host, FitError code);

  // The text kept for the next message, such as the parameters of a mutual dependency.
  const std::string& Pending() const { return pending_; }

 private:
  std::string pending_;
};

}  // namespace kavolt::fit
