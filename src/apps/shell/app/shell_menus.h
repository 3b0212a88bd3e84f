// The application's menus: 480 with no document open, one for each template (501, 503 and 506
// repeat 500, 502 and 505), and 511. Their pop-ups are the core's commands.
#pragma once

#include "core/ui/commands.h"

namespace kavolt::shell {

const platform::forms::ResourceTable<core::ui::Menu>& ShellMenus();

}  // namespace kavolt::shell
