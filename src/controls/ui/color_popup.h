// The colour menu as a popup of owner-drawn items.
#pragma once

#include <QMenu>
#include <optional>

#include "controls/color_menu.h"

namespace kavolt::controls::ui {

// Builds the popup of the controller's built menus; `chosen` receives the command picked.
QMenu* BuildColorPopup(const CColorMenuController& controller, QWidget* parent,
                       std::optional<std::uint32_t>& chosen);

}  // namespace kavolt::controls::ui
