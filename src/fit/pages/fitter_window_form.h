// The fitter window's template and menus.
#pragma once

#include <span>
#include <string_view>

#include "platform/forms/dialog_template.h"

namespace kavolt::fit {

inline constexpr int kFitterWindowTemplateId = 23388;

// The window's own controls beside the tool-bar buttons, which carry their page commands.
enum FitterWindowControl : int {
  kPageArea = 902,
  kBottomLine = 903,
  kStatusLine = 917,
  kPageBackground = 918,
  kBasicDefinitionArea = 922,
  kBasicPageArea = 919,
  kBasicModeButton = 923,
};

const platform::forms::DialogTemplate& FitterWindowTemplate();

// A menu item, or a pop-up when it has items of its own; id 0 with no text is a separator.
struct FitterMenuItem {
  std::string_view text;
  int id = 0;
  std::span<const FitterMenuItem> popup = {};
  bool rightAligned = false;
};

inline constexpr std::string_view kFullMenuName = "ZAVEMenu";
inline constexpr std::string_view kShortMenuName = "ZAVEMenuShort";

// The menu bar by name; empty for a name that has none.
std::span<const FitterMenuItem> FitterMenu(std::string_view name);

}  // namespace kavolt::fit
