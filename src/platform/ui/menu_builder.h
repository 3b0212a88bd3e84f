// Menus from tables: the one place that turns menu items into Qt menus and actions.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "platform/forms/menu.h"

namespace kavolt::platform::ui {

struct MenuActions {
  // The action of a command item, owned by `owner` unless the component keeps its own, that
  // calls the component's command router; null leaves the item out.
  std::function<QAction*(const forms::MenuItem& item, QWidget& owner)> command;
  // Called with each pop-up once its items are in, for what the component adds to it.
  std::function<void(const forms::MenuItem& item, QMenu& popup)> popupMade = {};
};

// Adds the items in their order: a separator, a pop-up with its own items, or a command.
void AddMenuItems(QMenu& menu, forms::Menu items, const MenuActions& actions);

// Adds the items to the bar: a pop-up becomes a menu, a command an action of the bar itself.
void AddMenuBarItems(QMenuBar& bar, forms::Menu items, const MenuActions& actions);

}  // namespace kavolt::platform::ui
