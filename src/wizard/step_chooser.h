// The order of the steps. Slot 0 is the host's own first page; the tab list and the page list
// both follow the dialog information, and which one does depends on the project type.
#pragma once

#include "wizard/choices.h"

namespace kavolt::wizard {

class DialogChooser {
 public:
  int Index() const { return index_; }
  StepId Current() const;

  StepId Next(ProjectType type);
  StepId Previous();

 private:
  int index_ = 0;
};

}  // namespace kavolt::wizard
