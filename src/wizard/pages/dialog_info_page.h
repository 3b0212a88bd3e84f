// The wizard's page for the dialog's caption, id and script name.
#pragma once

#include "wizard/pages/step_page.h"
#include "wizard/steps/dialog_info_step.h"

namespace kavolt::wizard {

class DialogInfoPage : public StepPage {
 public:
  enum Control : int {
    kCaption = 1000,
    kIdName = 1001,
    kScriptName = 1002,
    kHint = 1005,
    kScriptNameLabel = 1006
  };

  DialogInfoPage(DialogAppWiz& wizard, DialogInfoStep& step) : wizard_(wizard), step_(step) {}

  StepId Id() const override { return StepId::DialogInfo; }
  const platform::forms::DialogTemplate& Template() const override;

  void OnInit() override;
  void OnShow() override;

 protected:
  void Dismiss() override;

 private:
  DialogAppWiz& wizard_;
  DialogInfoStep& step_;
};

}  // namespace kavolt::wizard
