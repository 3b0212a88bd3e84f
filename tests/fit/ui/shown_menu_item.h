// A menu item of the fitter window as a person finds it: only in the menu that the bar shows.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kavolt::fit::ui {

inline QAction* ItemIn(const QWidget& menu, const QString& name) {
  for (QAction* action : menu.actions()) {
    if (action->objectName() == name) return action;
    if (action->menu() != nullptr)
      if (QAction* found = ItemIn(*action->menu(), name)) return found;
  }
  return nullptr;
}

// The command's item, named "m" and its number; null where the shown menu has none.
inline QAction* ShownMenuItem(QMainWindow& window, int id) {
  return ItemIn(*window.menuBar(), QString("m%1").arg(id));
}

}  // namespace kavolt::fit::ui
