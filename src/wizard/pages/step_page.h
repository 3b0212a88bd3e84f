// A step of the wizard as a page: a presenter over its dialog template. The host shows and leaves
// it; leaving writes the step's answers, and a step never refuses to be left.
#pragma once

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "wizard/choices.h"

namespace kavolt::wizard {

class DialogAppWiz;

// The list of the list steps: a report with one row per tab or page, made by the windows' side.
inline constexpr std::string_view kReportListClass = "ReportList";

class StepPage : public platform::forms::Presenter {
 public:
  virtual StepId Id() const = 0;
  virtual const platform::forms::DialogTemplate& Template() const = 0;

  // Each time the host shows the page: what depends on the answers of other steps.
  virtual void OnShow() {}

  bool OnLeave() override {
    Dismiss();
    return true;
  }

 protected:
  virtual void Dismiss() = 0;
};

}  // namespace kavolt::wizard
