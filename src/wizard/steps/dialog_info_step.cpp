#include "wizard/steps/dialog_info_step.h"

#include <algorithm>

#include "platform/text.h"

namespace kavolt::wizard {

DialogInfoStep::DialogInfoStep(MacroDictionary& dictionary) : dictionary_(dictionary) {
  dictionary_.Set(keys::kResourceCount, "1");
  dictionary_.Set(keys::kDialogCaption, "My Dialog");
  dictionary_.Set(keys::kDialogIdName, "IDD_MYDIALOG");
  dictionary_.Set(keys::kDialogScriptName, "MyDialog");
}

DialogInfoStep::Fields DialogInfoStep::Initial() const {
  return {dictionary_.Value(keys::kDialogCaption), dictionary_.Value(keys::kDialogIdName),
          dictionary_.Value(keys::kDialogScriptName)};
}

std::optional<StringId> DialogInfoStep::HintOf(ProjectType type) {
  if (type == ProjectType::Tabbed) return StringId::TabsHint;
  if (type == ProjectType::Wizard) return StringId::PagesHint;
  return std::nullopt;
}

StringId DialogInfoStep::ScriptNameLabelOf(Language language) {
  return language == Language::Scrivel ? StringId::ScrivelName : StringId::KavoltCName;
}

void DialogInfoStep::Leave(const Fields& fields) {
  std::string scriptName = fields.scriptName;
  std::erase_if(scriptName, platform::IsBlank);
  dictionary_.Set(keys::kDialogCaption, fields.caption);
  dictionary_.Set(keys::kDialogIdName, fields.idName);
  dictionary_.Set(keys::kDialogScriptName, scriptName);
}

}  // namespace kavolt::wizard
