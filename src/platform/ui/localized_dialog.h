// Dialogs whose template is taken in the interface language, else the neutral one.
#pragma once

#include "platform/forms/resources.h"
#include "platform/ui/form_binder.h"

namespace kavolt::platform::ui {

using TemplateTable = forms::ResourceTable<forms::DialogTemplate>;

class KKDialogBase : public FormDialog {
 public:
  // The help button of a template, which shows only where there is help to give.
  static constexpr int kHelpButton = 57670;

  // Throws std::invalid_argument when the table has no template of the id.
  KKDialogBase(const TemplateTable& templates, int templateId, forms::LanguageId language,
               forms::Form& form, forms::Presenter& presenter, QWidget* parent = nullptr);

  // The help topic of the dialog: its template's id.
  int HelpId() const { return helpId_; }

 private:
  int helpId_;
};

}  // namespace kavolt::platform::ui
