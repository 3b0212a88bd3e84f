// Step 1: which kind of project.
#pragma once

#include "wizard/choices.h"
#include "wizard/macro_dictionary.h"

namespace kavolt::wizard {

class ProjectTypeStep {
 public:
  // Writes the step's default into the dictionary.
  explicit ProjectTypeStep(MacroDictionary& dictionary);

  // The first type whose key is present.
  ProjectType Initial() const;
  void Leave(ProjectType chosen, Choices& choices);

 private:
  MacroDictionary& dictionary_;
};

}  // namespace kavolt::wizard
