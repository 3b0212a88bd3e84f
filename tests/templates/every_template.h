// Every dialog and page template of the product, by a name for the test's messages.
#pragma once

#include <string_view>
#include <vector>

#include "platform/forms/dialog_template.h"

namespace kavolt::test {

struct NamedTemplate {
  std::string_view name;
  const platform::forms::DialogTemplate& dialog;
};

std::vector<NamedTemplate> EveryTemplate();

}  // namespace kavolt::test
