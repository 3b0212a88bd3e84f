// The pictures of the fitter's tool-bar buttons, drawn here. Qt greys them for disabled buttons.
#pragma once

#include <QIcon>
#include <string_view>

namespace kavolt::fit::ui {

// The picture by its bitmap name ("bselect", "bfit", ...); a blank one for a name it lacks.
QIcon ToolbarIcon(std::string_view bitmap);

inline constexpr int kToolbarIconSize = 19;

}  // namespace kavolt::fit::ui
