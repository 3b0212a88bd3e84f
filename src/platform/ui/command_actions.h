// A window's commands as actions, made once from its component's table and kept for the window's
// life: its menus, tool bars and keys share them, however often the menus are built again.
#pragma once

#include <QAction>
#include <QString>
#include <functional>
#include <map>

#include "platform/forms/command_table.h"
#include "platform/ui/menu_builder.h"

namespace kavolt::platform::ui {

class CommandActions {
 public:
  using Run = std::function<void(int id)>;

  // Each action is the window's, so that its key works whichever menu shows; it is named
  // `namePrefix` and its number (unnamed for an empty prefix), holds its number as its data, and
  // runs `run` with the number once for each trigger. The table outlives the window.
  CommandActions(QWidget& window, const forms::CommandTable& commands, QString namePrefix, Run run);
  CommandActions(const CommandActions&) = delete;
  CommandActions& operator=(const CommandActions&) = delete;

  // The command's action; null for a number that the table does not have.
  QAction* Find(int id) const;
  void Enable(int id, bool enabled) const;
  // Only an action that shows a check takes one.
  void Check(int id, bool checked) const;

  // An action that Qt makes itself (a tool bar's or a pane's toggle) becomes the command's, named
  // and described as the others are; it keeps what it does.
  void Adopt(int id, QAction& action);

  // Each command's number and action, in the order of the numbers.
  void ForEach(const std::function<void(int id, QAction& action)>& visit) const;

  // What the menus are built with: each command item gets its command's action, which takes the
  // item's text; an item whose command the table does not have is left out.
  MenuActions ForMenus(
      std::function<void(const forms::MenuItem& item, QMenu& popup)> popupMade = {}) const;

 private:
  void Describe(QAction& action, const forms::CommandInfo& info) const;

  const forms::CommandTable& commands_;
  QString namePrefix_;
  std::map<int, QAction*> actions_;
};

}  // namespace kavolt::platform::ui
