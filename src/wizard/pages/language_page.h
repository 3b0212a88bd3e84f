// The wizard's page for the language of the project.
#pragma once

#include "wizard/pages/step_page.h"
#include "wizard/steps/language_step.h"

namespace kavolt::wizard {

class LanguagePage : public StepPage {
 public:
  enum Control : int { kKavoltC = 1000, kScrivel = 1001, kUseClasses = 1002 };

  LanguagePage(DialogAppWiz& wizard, LanguageStep& step) : wizard_(wizard), step_(step) {}

  StepId Id() const override { return StepId::Language; }
  const platform::forms::DialogTemplate& Template() const override;

  void OnInit() override;
  void OnShow() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 protected:
  void Dismiss() override;

 private:
  DialogAppWiz& wizard_;
  LanguageStep& step_;
};

}  // namespace kavolt::wizard
