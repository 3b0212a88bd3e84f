// Step 3: the main dialog's caption, resource id and script name.
#pragma once

#include <optional>
#include <string>

#include "wizard/choices.h"
#include "wizard/macro_dictionary.h"
#include "wizard/strings.h"

namespace kavolt::wizard {

class DialogInfoStep {
 public:
  struct Fields {
    std::string caption;
    std::string idName;
    std::string scriptName;
  };

  explicit DialogInfoStep(MacroDictionary& dictionary);

  Fields Initial() const;
  // The hint that tells where the rows are entered; none for a type without rows.
  static std::optional<StringId> HintOf(ProjectType type);
  static StringId ScriptNameLabelOf(Language language);
  // The fields are taken as they stand, but that the script name loses every blank.
  void Leave(const Fields& fields);

 private:
  MacroDictionary& dictionary_;
};

}  // namespace kavolt::wizard
