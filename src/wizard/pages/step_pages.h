// The pages of a run, made with its steps and gone with them.
#pragma once

#include <array>

#include "platform/forms/form.h"
#include "wizard/pages/dialog_info_page.h"
#include "wizard/pages/language_page.h"
#include "wizard/pages/list_page.h"
#include "wizard/pages/project_type_page.h"

namespace kavolt::wizard {

struct StepSet;

class StepPages {
 public:
  StepPages(DialogAppWiz& wizard, StepSet& steps);

  // Null for StepId::None, the host's own page.
  StepPage* Find(StepId id);
  platform::forms::Form* FormOf(StepId id);

 private:
  static int IndexOf(StepId id);

  ProjectTypePage projectType_;
  LanguagePage language_;
  DialogInfoPage dialogInfo_;
  ListPage tabs_;
  ListPage pages_;
  std::array<platform::forms::Form, 5> forms_;
};

}  // namespace kavolt::wizard
