#include "platform/ui/menu_builder.h"

#include "platform/ui/qt_text.h"

namespace kavolt::platform::ui {
namespace {

bool IsSeparator(const forms::MenuItem& item) {
  return item.popup.empty() && item.id == forms::kMenuSeparator;
}

void FillPopup(const forms::MenuItem& item, QMenu& popup, const MenuActions& actions) {
  AddMenuItems(popup, item.popup, actions);
  if (actions.popupMade) actions.popupMade(item, popup);
}

}  // namespace

void AddMenuItems(QMenu& menu, forms::Menu items, const MenuActions& actions) {
  for (const forms::MenuItem& item : items) {
    if (IsSeparator(item)) {
      menu.addSeparator();
    } else if (!item.popup.empty()) {
      FillPopup(item, *menu.addMenu(ToQString(item.text)), actions);
    } else if (QAction* action = actions.command(item, menu)) {
      menu.addAction(action);
    }
  }
}

void AddMenuBarItems(QMenuBar& bar, forms::Menu items, const MenuActions& actions) {
  for (const forms::MenuItem& item : items) {
    if (IsSeparator(item)) {
      bar.addSeparator();
    } else if (!item.popup.empty()) {
      FillPopup(item, *bar.addMenu(ToQString(item.text)), actions);
    } else if (QAction* action = actions.command(item, bar)) {
      bar.addAction(action);
    }
  }
}

}  // namespace kavolt::platform::ui
