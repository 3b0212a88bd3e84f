// The wizard's page for the type of the project.
#pragma once

#include "wizard/pages/step_page.h"
#include "wizard/steps/project_type_step.h"

namespace kavolt::wizard {

class ProjectTypePage : public StepPage {
 public:
  enum Control : int { kEmpty = 1000, kSimple = 1001, kTabbed = 1002, kWizard = 1003 };

  ProjectTypePage(DialogAppWiz& wizard, ProjectTypeStep& step) : wizard_(wizard), step_(step) {}

  StepId Id() const override { return StepId::ProjectType; }
  const platform::forms::DialogTemplate& Template() const override;

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 protected:
  void Dismiss() override;

 private:
  ProjectType Chosen() const;

  DialogAppWiz& wizard_;
  ProjectTypeStep& step_;
};

}  // namespace kavolt::wizard
