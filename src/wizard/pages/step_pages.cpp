#include "wizard/pages/step_pages.h"

#include "wizard/dialog_app_wiz.h"

namespace kavolt::wizard {

StepPages::StepPages(DialogAppWiz& wizard, StepSet& steps)
    : projectType_(wizard, steps.projectType),
      language_(wizard, steps.language),
      dialogInfo_(wizard, steps.dialogInfo),
      tabs_(wizard, steps.tabs, StepId::TabList),
      pages_(wizard, steps.pages, StepId::PageList) {}

int StepPages::IndexOf(StepId id) {
  const int index = static_cast<int>(id) - static_cast<int>(StepId::ProjectType);
  return index >= 0 && index < 5 ? index : -1;
}

StepPage* StepPages::Find(StepId id) {
  StepPage* const pages[] = {&projectType_, &language_, &dialogInfo_, &tabs_, &pages_};
  const int index = IndexOf(id);
  return index < 0 ? nullptr : pages[index];
}

platform::forms::Form* StepPages::FormOf(StepId id) {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &forms_[index];
}

}  // namespace kavolt::wizard
