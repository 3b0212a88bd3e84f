// A window's commands as its component registers them once: what every menu item, button and key
// of a command shares, by the command's number.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/menu.h"

namespace kavolt::platform::forms {

struct CommandInfo {
  int id = kMenuSeparator;
  std::string prompt;      // the status line's text while one of its items is under the pointer
  std::string tip;         // a button's tool tip; empty for none
  std::string key;         // the key that runs it wherever the window has the focus, as "Ctrl+N"
  bool checkable = false;  // its items show a check
};

class CommandTable {
 public:
  // A number that is registered already keeps what it has.
  void Add(CommandInfo info);
  const CommandInfo* Find(int id) const;
  std::span<const CommandInfo> Commands() const { return commands_; }

 private:
  std::vector<CommandInfo> commands_;
};

// Each command item of the menu and of its pop-ups, in their order, with whether it stands in a
// pop-up rather than on the bar itself.
void ForEachCommandItem(Menu menu,
                        const std::function<void(const MenuItem& item, bool inPopup)>& visit);

}  // namespace kavolt::platform::forms
