#include "wizard/pages/language_page.h"

#include "wizard/dialog_app_wiz.h"

namespace kavolt::wizard {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr ControlTemplate kControls[] = {
    {-1,
     ControlKind::Label,
     "What language will you use to control the dialog?",
     0,
     {7, 7, 184, 18}},
    {LanguagePage::kKavoltC,
     ControlKind::RadioButton,
     "Kavolt &C",
     style::kGroup,
     {20, 36, 160, 10}},
    // The radio buttons come one after the other in the table, so that they form one group.
    {LanguagePage::kScrivel, ControlKind::RadioButton, "&Scrivel", 0, {20, 66, 160, 10}},
    {LanguagePage::kUseClasses, ControlKind::CheckBox, "Use classes", 0, {34, 50, 146, 10}},
};
constexpr platform::forms::DialogTemplate kDialog{"", {198, 135}, {}, kControls};

}  // namespace

const platform::forms::DialogTemplate& LanguagePage::Template() const { return kDialog; }

void LanguagePage::OnInit() {
  const LanguageStep::Answer answer = step_.Initial();
  form().SetChecked(answer.language == Language::Scrivel ? kScrivel : kKavoltC, true);
  form().SetChecked(kUseClasses, answer.useClasses);
}

void LanguagePage::OnShow() {
  const Choices& choices = wizard_.Values();
  if (choices.projectType != ProjectType::Simple) form().SetChecked(kUseClasses, false);
  form().Enable(kUseClasses, LanguageStep::OffersClasses(choices.projectType, choices.language));
}

void LanguagePage::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  if (id == kScrivel) form().Enable(kUseClasses, false);
  if (id == kKavoltC) {
    form().Enable(kUseClasses,
                  LanguageStep::OffersClasses(wizard_.Values().projectType, Language::KavoltC));
  }
}

void LanguagePage::Dismiss() {
  const Language language = form().IsChecked(kScrivel) ? Language::Scrivel : Language::KavoltC;
  step_.Leave({language, form().IsChecked(kUseClasses)}, wizard_.Values());
}

}  // namespace kavolt::wizard
