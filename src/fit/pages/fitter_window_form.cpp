#include "fit/pages/fitter_window_form.h"

#include "fit/pages/fitter_commands.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
namespace style = platform::forms::style;

constexpr std::uint32_t kHiddenFrame = style::kHidden;

constexpr ControlTemplate kControls[] = {
    {904, ControlKind::Button, "sel", 0, {6, 1, 15, 15}},
    {905, ControlKind::Button, "Ed", 0, {21, 1, 15, 15}},
    {906, ControlKind::Button, "new", 0, {36, 1, 15, 15}},
    {915, ControlKind::Button, "Adv", 0, {51, 1, 15, 15}},
    {911, ControlKind::Button, "Dat", 0, {75, 1, 15, 15}},
    {907, ControlKind::Button, "Fit", 0, {101, 1, 15, 15}},
    {908, ControlKind::Button, "Res", 0, {116, 1, 15, 15}},
    {913, ControlKind::Button, "Sim", 0, {131, 1, 15, 15}},
    {910, ControlKind::Button, "Constraints", 0, {158, 1, 15, 15}},
    {909, ControlKind::Button, "Control", 0, {173, 1, 15, 15}},
    {912, ControlKind::Button, "Init.", 0, {198, 1, 15, 15}},
    {914, ControlKind::Button, "After Fit", 0, {213, 1, 15, 15}},
    {kPageBackground, ControlKind::Frame, "", style::kDisabled, {0, 17, 254, 235}},
    {kBasicModeButton, ControlKind::Button, "Basic Mode", 0, {209, 267, 45, 13}},
    {kBasicDefinitionArea, ControlKind::Frame, "", kHiddenFrame, {5, 36, 200, 150}},
    {kPageArea, ControlKind::Frame, "", kHiddenFrame, {4, 20, 250, 231}},
    {kStatusLine, ControlKind::Label, "", 0, {0, 252, 185, 28}},
    {kBottomLine, ControlKind::Frame, "", kHiddenFrame, {0, 251, 254, 1}},
    {kBasicPageArea, ControlKind::Frame, "", kHiddenFrame, {0, 82, 200, 105}},
};

constexpr DialogTemplate kTemplate{"Nonlinear Curve Fitting", {255, 281}, {}, kControls};

using platform::forms::Menu;
using platform::forms::MenuItem;
using P = PageCommand;
using W = WindowCommand;

constexpr MenuItem Item(std::string_view text, PageCommand id) {
  return {text, static_cast<int>(id)};
}
constexpr MenuItem Item(std::string_view text, WindowCommand id) {
  return {text, static_cast<int>(id)};
}
constexpr MenuItem Popup(std::string_view text, Menu items, bool rightAligned = false) {
  return {text, platform::forms::kMenuSeparator, items, {}, rightAligned};
}
constexpr MenuItem kSeparator{};

constexpr MenuItem kCategoryItems[] = {
    Item("New...", W::NewCategory),
    Item("Rename...", W::RenameCategory),
    Item("Delete...", W::DeleteCategory),
};
constexpr MenuItem kFunctionItems[] = {
    Item("Se&lect", P::SelectFunction),
    Item("&Edit", P::EditFunction),
    Item("&New", P::NewFunction),
    Item("&Save", W::Save),
    Item("Sa&ve As...", W::SaveAs),
    kSeparator,
    Item("&Add...", W::AddFunctions),
    Item("&Delete...", W::DeleteFunction),
    kSeparator,
    Item("E&xit", W::Exit),
};
constexpr MenuItem kActionItems[] = {
    Item("&Dataset", P::Datasets),  kSeparator,
    Item("&Simulate", P::Simulate), Item("&Fit", P::Fitting),
    Item("&Results", P::Results),   Item("&Reset Fitter", W::ResetFitter),
};
constexpr MenuItem kOptionItems[] = {
    Item("&Constraints", P::Constraints), Item("C&ontrol", P::Control),
    Item("&Replicas", P::Replicas),       kSeparator,
    Item("&Toolbar", W::Toolbar),         Item("&Basic Mode", W::BasicMode),
};
constexpr MenuItem kScriptItems[] = {
    Item("&Parameter Initialization", P::Initialization),
    Item("&Before Fit", P::BeforeFit),
    Item("&After Fit", P::AfterFit),
    Item("During Fitting", P::DuringFit),
};
constexpr MenuItem kFullMenu[] = {
    Popup("Category", kCategoryItems),     Popup("&Function", kFunctionItems),
    Popup("&Action", kActionItems),        Popup("&Options", kOptionItems),
    Popup("&Scripts", kScriptItems, true),
};

constexpr MenuItem kControlItems[] = {
    Item("&Select", P::SelectFunction), Item("&Fit", P::Fitting), kSeparator,
    Item("&Basic Mode", W::BasicMode),  Item("E&xit", W::Exit),
};
constexpr MenuItem kHelpItems[] = {
    Item("&Contents", W::HelpContents),
    Item("&Search for Help On...", W::HelpSearch),
    kSeparator,
    Item("&About ZAVE...", W::About),
};
constexpr MenuItem kShortMenu[] = {
    Popup("&Control", kControlItems),
    Item("&More..", W::MoreMenu),
    Popup("&Help", kHelpItems, true),
};

}  // namespace

const DialogTemplate& FitterWindowTemplate() { return kTemplate; }

platform::forms::Menu FitterMenu(std::string_view name) {
  if (name == kFullMenuName) return kFullMenu;
  if (name == kShortMenuName) return kShortMenu;
  return {};
}

}  // namespace kavolt::fit
