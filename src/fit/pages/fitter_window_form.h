// The fitter window's template and menus.
#pragma once

#include <span>
#include <string_view>

#include "platform/forms/command_table.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/menu.h"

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

inline constexpr std::string_view kFullMenuName = "ZAVEMenu";
inline constexpr std::string_view kShortMenuName = "ZAVEMenuShort";

// The menu bar by name; empty for a name that has none.
platform::forms::Menu FitterMenu(std::string_view name);

// The commands of both menus. An item of a pop-up has the prompt that the status line shows, and
// a page's item or the tool bar's shows a check; an item of the bar itself has neither.
platform::forms::CommandTable FitterCommands();

}  // namespace kavolt::fit
