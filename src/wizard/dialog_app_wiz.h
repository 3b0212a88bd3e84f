// The dialog wizard, dlgwizard: the steps that turn a person's choices into a new dialog project,
// without Qt (its windows are in ui). It may include abi, platform, coreutil and framework, and
// talks to its host only through the table of abi/app_wizard.h. This header holds the wizard
// itself: its dictionary, its steps for the length of a run, and what it does to the
// project that the host creates.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "abi/app_wizard.h"
#include "wizard/choices.h"
#include "wizard/macro_dictionary.h"
#include "wizard/step_chooser.h"
#include "wizard/steps/dialog_info_step.h"
#include "wizard/steps/language_step.h"
#include "wizard/steps/list_step.h"
#include "wizard/steps/project_type_step.h"

namespace kavolt::wizard {

class WizardHost {
 public:
  virtual ~WizardHost() = default;
  virtual void SetNumberOfSteps(int steps) = 0;
};

// The five steps, made in the order of their dialogs, so that a later step's default replaces an
// earlier one's for a key they share.
struct StepSet {
  explicit StepSet(MacroDictionary& dictionary)
      : projectType(dictionary),
        language(dictionary),
        dialogInfo(dictionary),
        tabs(dictionary, kTabList),
        pages(dictionary, kPageList) {}

  ProjectTypeStep projectType;
  LanguageStep language;
  DialogInfoStep dialogInfo;
  ListStep tabs;
  ListStep pages;
  DialogChooser chooser;
};

class DialogAppWiz {
 public:
  explicit DialogAppWiz(WizardHost& host) : host_(host) {}

  // A run starts from nothing that an earlier run left.
  void Start();
  void End() { steps_.reset(); }

  StepId NextStep();
  StepId PreviousStep();

  // Sets the host's number of steps for a project type as the user picks it.
  void ShowProjectType(ProjectType type) { host_.SetNumberOfSteps(StepCountOf(type)); }

  // Before expansion: settles the keys that depend on the project type, then checks what the
  // generated files need of the fields. The message of the first field that fails.
  std::optional<std::string> Finish();

  void CustomizeProject(const ProjectConfigurations& configurations) const;

  MacroDictionary& Dictionary() { return dictionary_; }
  const MacroDictionary& Dictionary() const { return dictionary_; }
  Choices& Values() { return choices_; }
  const Choices& Values() const { return choices_; }
  // Null outside a run.
  StepSet* Steps() { return steps_.get(); }

 private:
  const ListStep* ChosenList() const;
  void SettleResourceKeys();
  std::optional<std::string> CheckFields() const;

  WizardHost& host_;
  MacroDictionary dictionary_;
  Choices choices_;
  std::unique_ptr<StepSet> steps_;
};

}  // namespace kavolt::wizard
