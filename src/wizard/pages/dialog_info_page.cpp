#include "wizard/pages/dialog_info_page.h"

#include "wizard/dialog_app_wiz.h"

namespace kavolt::wizard {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
namespace style = platform::forms::style;

constexpr ControlTemplate kControls[] = {
    {-1, ControlKind::Label, "Dialog Information", 0, {7, 7, 212, 10}},
    {-1, ControlKind::Label, "Caption", 0, {7, 28, 66, 8}},
    {DialogInfoPage::kCaption, ControlKind::Edit, "", style::kAutoHScroll, {76, 26, 143, 12}},
    {-1, ControlKind::Label, "Resource ID", 0, {7, 46, 66, 8}},
    {DialogInfoPage::kIdName, ControlKind::Edit, "", style::kAutoHScroll, {76, 44, 143, 12}},
    {DialogInfoPage::kScriptNameLabel, ControlKind::Label, "", 0, {7, 64, 66, 8}},
    {DialogInfoPage::kScriptName, ControlKind::Edit, "", style::kAutoHScroll, {76, 62, 143, 12}},
    {DialogInfoPage::kHint, ControlKind::Label, "", 0, {7, 92, 212, 10}},
};
constexpr platform::forms::DialogTemplate kDialog{"", {226, 129}, {}, kControls};

}  // namespace

const platform::forms::DialogTemplate& DialogInfoPage::Template() const { return kDialog; }

void DialogInfoPage::OnInit() {
  const DialogInfoStep::Fields fields = step_.Initial();
  form().SetText(kCaption, fields.caption);
  form().SetText(kIdName, fields.idName);
  form().SetText(kScriptName, fields.scriptName);
}

void DialogInfoPage::OnShow() {
  const Choices& choices = wizard_.Values();
  const std::optional<StringId> hint = DialogInfoStep::HintOf(choices.projectType);
  form().SetText(kHint, hint ? StringOf(*hint) : "");
  form().Show(kHint, hint.has_value());
  form().SetText(kScriptNameLabel, StringOf(DialogInfoStep::ScriptNameLabelOf(choices.language)));
}

void DialogInfoPage::Dismiss() {
  step_.Leave({form().Text(kCaption), form().Text(kIdName), form().Text(kScriptName)});
}

}  // namespace kavolt::wizard
