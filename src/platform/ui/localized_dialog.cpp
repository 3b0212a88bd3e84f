#include "platform/ui/localized_dialog.h"

#include <stdexcept>
#include <string>

namespace kavolt::platform::ui {
namespace {

const forms::DialogTemplate& FindTemplate(const TemplateTable& templates, int id,
                                          forms::LanguageId language) {
  const forms::DialogTemplate* found = templates.Find(id, language);
  if (found == nullptr) throw std::invalid_argument("no dialog template " + std::to_string(id));
  return *found;
}

// The host has no help viewer of its own, so the help button stays hidden.
forms::Form& WithoutHelpButton(forms::Form& form) {
  form.Show(KKDialogBase::kHelpButton, false);
  return form;
}

}  // namespace

KKDialogBase::KKDialogBase(const TemplateTable& templates, int templateId,
                           forms::LanguageId language, forms::Form& form,
                           forms::Presenter& presenter, QWidget* parent)
    : FormDialog(FindTemplate(templates, templateId, language), WithoutHelpButton(form), presenter,
                 parent),
      helpId_(templateId) {}

}  // namespace kavolt::platform::ui
