#include "platform/ui/localized_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "platform/ui/form_binder.h"

namespace kavolt::platform::ui {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr forms::ControlTemplate kControls[] = {
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {10, 10, 50, 14}},
    {KKDialogBase::kHelpButton, ControlKind::Button, "Help", 0, {70, 10, 50, 14}},
};
constexpr forms::ControlTemplate kGermanControls[] = {
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {10, 10, 60, 14}},
};
constexpr forms::Resource<forms::DialogTemplate> kTemplates[] = {
    {300, forms::kNeutral, {"Options", {130, 40}, {}, kControls}},
    {300, forms::kGerman, {"Optionen", {140, 40}, {}, kGermanControls}},
};
constexpr TemplateTable kTable{kTemplates};

TEST(LocalizedDialog, TakesTheTemplateOfTheLanguage) {
  struct Case {
    forms::LanguageId language;
    const char* caption;
  };
  for (const Case& c : {Case{forms::kGerman, "Optionen"}, Case{forms::kJapanese, "Options"},
                        Case{forms::kNeutral, "Options"}}) {
    forms::Form form;
    forms::Presenter presenter;
    KKDialogBase dialog(kTable, 300, c.language, form, presenter);
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(dialog.HelpId(), 300);
    const auto* help = dialog.findChild<QPushButton*>(ControlName(KKDialogBase::kHelpButton));
    EXPECT_TRUE(help == nullptr || help->isHidden());
  }
  forms::Form form;
  forms::Presenter presenter;
  EXPECT_THROW(KKDialogBase(kTable, 301, forms::kNeutral, form, presenter), std::invalid_argument);
}

}  // namespace
}  // namespace kavolt::platform::ui
