#include "fit/pages/fitter_window_form.h"

#include "fit/pages/fitter_commands.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/page_table.h"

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

constexpr DialogTemplate kTemplate{
    "Nonlinear Curve Fitting", {255, 281}, {}, kControls, style::kMinimizeBox};

using platform::forms::CommandItem;
using platform::forms::kSeparatorItem;
using platform::forms::MenuItem;
using platform::forms::PopupItem;
using P = PageCommand;
using W = WindowCommand;

constexpr MenuItem kCategoryItems[] = {
    CommandItem("New...", W::NewCategory),
    CommandItem("Rename...", W::RenameCategory),
    CommandItem("Delete...", W::DeleteCategory),
};
constexpr MenuItem kFunctionItems[] = {
    CommandItem("Se&lect", P::SelectFunction),
    CommandItem("&Edit", P::EditFunction),
    CommandItem("&New", P::NewFunction),
    CommandItem("&Save", W::Save),
    CommandItem("Sa&ve As...", W::SaveAs),
    kSeparatorItem,
    CommandItem("&Add...", W::AddFunctions),
    CommandItem("&Delete...", W::DeleteFunction),
    kSeparatorItem,
    CommandItem("E&xit", W::Exit),
};
constexpr MenuItem kActionItems[] = {
    CommandItem("&Dataset", P::Datasets),  kSeparatorItem,
    CommandItem("&Simulate", P::Simulate), CommandItem("&Fit", P::Fitting),
    CommandItem("&Results", P::Results),   CommandItem("&Reset Fitter", W::ResetFitter),
};
constexpr MenuItem kOptionItems[] = {
    CommandItem("&Constraints", P::Constraints), CommandItem("C&ontrol", P::Control),
    CommandItem("&Replicas", P::Replicas),       kSeparatorItem,
    CommandItem("&Toolbar", W::Toolbar),         CommandItem("&Basic Mode", W::BasicMode),
};
constexpr MenuItem kScriptItems[] = {
    CommandItem("&Parameter Initialization", P::Initialization),
    CommandItem("&Before Fit", P::BeforeFit),
    CommandItem("&After Fit", P::AfterFit),
    CommandItem("During Fitting", P::DuringFit),
};
constexpr MenuItem kFullMenu[] = {
    PopupItem("Category", kCategoryItems),     PopupItem("&Function", kFunctionItems),
    PopupItem("&Action", kActionItems),        PopupItem("&Options", kOptionItems),
    PopupItem("&Scripts", kScriptItems, true),
};

constexpr MenuItem kControlItems[] = {
    CommandItem("&Select", P::SelectFunction), CommandItem("&Fit", P::Fitting), kSeparatorItem,
    CommandItem("&Basic Mode", W::BasicMode),  CommandItem("E&xit", W::Exit),
};
constexpr MenuItem kHelpItems[] = {
    CommandItem("&Contents", W::HelpContents),
    CommandItem("&Search for Help On...", W::HelpSearch),
    kSeparatorItem,
    CommandItem("&About ZAVE...", W::About),
};
constexpr MenuItem kShortMenu[] = {
    PopupItem("&Control", kControlItems),
    CommandItem("&More..", W::MoreMenu),
    PopupItem("&Help", kHelpItems, true),
};

}  // namespace

const DialogTemplate& FitterWindowTemplate() { return kTemplate; }

platform::forms::Menu FitterMenu(std::string_view name) {
  if (name == kFullMenuName) return kFullMenu;
  if (name == kShortMenuName) return kShortMenu;
  return {};
}

platform::forms::CommandTable FitterCommands() {
  platform::forms::CommandTable table;
  const auto add = [&table](const MenuItem& item, bool inPopup) {
    const bool checkable = FindPage(item.id) != nullptr || item.id == static_cast<int>(W::Toolbar);
    table.Add({.id = item.id,
               .prompt = inPopup ? std::string(FitterText(item.id)) : std::string(),
               .checkable = inPopup && checkable});
  };
  for (platform::forms::Menu menu : {FitterMenu(kFullMenuName), FitterMenu(kShortMenuName)})
    platform::forms::ForEachCommandItem(menu, add);
  return table;
}

}  // namespace kavolt::fit
