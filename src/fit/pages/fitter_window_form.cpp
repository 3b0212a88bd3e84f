#include "fit/pages/fitter_window_form.h"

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

constexpr FitterMenuItem kSeparator{};

constexpr FitterMenuItem kCategoryItems[] = {
    {"New...", 226}, {"Rename...", 227}, {"Delete...", 228}};
constexpr FitterMenuItem kFunctionItems[] = {
    {"Se&lect", 904}, {"&Edit", 905},   {"&New", 906},       {"&Save", 937}, {"Sa&ve As...", 941},
    kSeparator,       {"&Add...", 931}, {"&Delete...", 930}, kSeparator,     {"E&xit", 921},
};
constexpr FitterMenuItem kActionItems[] = {
    {"&Dataset", 911}, kSeparator,        {"&Simulate", 913},
    {"&Fit", 907},     {"&Results", 908}, {"&Reset Fitter", 900},
};
constexpr FitterMenuItem kOptionItems[] = {
    {"&Constraints", 910}, {"C&ontrol", 909},    {"&Replicas", 915}, kSeparator,
    {"&Toolbar", 932},     {"&Basic Mode", 936},
};
constexpr FitterMenuItem kScriptItems[] = {
    {"&Parameter Initialization", 912},
    {"&Before Fit", 1015},
    {"&After Fit", 914},
    {"During Fitting", 1008},
};
constexpr FitterMenuItem kFullMenu[] = {
    {"Category", 0, kCategoryItems},     {"&Function", 0, kFunctionItems},
    {"&Action", 0, kActionItems},        {"&Options", 0, kOptionItems},
    {"&Scripts", 0, kScriptItems, true},
};

constexpr FitterMenuItem kControlItems[] = {
    {"&Select", 904}, {"&Fit", 907}, kSeparator, {"&Basic Mode", 936}, {"E&xit", 921},
};
constexpr FitterMenuItem kHelpItems[] = {
    {"&Contents", 370}, {"&Search for Help On...", 371}, kSeparator, {"&About ZAVE...", 372}};
constexpr FitterMenuItem kShortMenu[] = {
    {"&Control", 0, kControlItems},
    {"&More..", 934},
    {"&Help", 0, kHelpItems, true},
};

}  // namespace

const DialogTemplate& FitterWindowTemplate() { return kTemplate; }

std::span<const FitterMenuItem> FitterMenu(std::string_view name) {
  if (name == kFullMenuName) return kFullMenu;
  if (name == kShortMenuName) return kShortMenu;
  return {};
}

}  // namespace kavolt::fit
