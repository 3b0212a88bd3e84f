#include "wizard/pages/project_type_page.h"

#include "wizard/dialog_app_wiz.h"

namespace kavolt::wizard {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
namespace style = platform::forms::style;

constexpr ControlTemplate kControls[] = {
    {-1,
     ControlKind::Label,
     "What type of Kavolt Dialog project do you want to create?",
     0,
     {7, 7, 184, 18}},
    {ProjectTypePage::kEmpty,
     ControlKind::RadioButton,
     "An &empty project",
     style::kGroup,
     {20, 36, 160, 10}},
    {ProjectTypePage::kSimple, ControlKind::RadioButton, "A &simple dialog", 0, {20, 52, 160, 10}},
    {ProjectTypePage::kTabbed, ControlKind::RadioButton, "A &tabbed dialog", 0, {20, 68, 160, 10}},
    {ProjectTypePage::kWizard, ControlKind::RadioButton, "A &wizard", 0, {20, 84, 160, 10}},
};
constexpr platform::forms::DialogTemplate kDialog{"", {198, 135}, {}, kControls};

constexpr int kFirstRadio = ProjectTypePage::kEmpty;
constexpr int kRadioCount = 4;

}  // namespace

const platform::forms::DialogTemplate& ProjectTypePage::Template() const { return kDialog; }

void ProjectTypePage::OnInit() {
  form().SetChecked(kFirstRadio + static_cast<int>(step_.Initial()), true);
}

void ProjectTypePage::OnCommand(int id, platform::forms::Notification notification) {
  if (notification == platform::forms::Notification::Clicked && id >= kFirstRadio &&
      id < kFirstRadio + kRadioCount) {
    wizard_.ShowProjectType(static_cast<ProjectType>(id - kFirstRadio));
  }
}

ProjectType ProjectTypePage::Chosen() const {
  for (int i = 0; i < kRadioCount; ++i) {
    if (form().IsChecked(kFirstRadio + i)) return static_cast<ProjectType>(i);
  }
  return ProjectType::Empty;
}

void ProjectTypePage::Dismiss() { step_.Leave(Chosen(), wizard_.Values()); }

}  // namespace kavolt::wizard
