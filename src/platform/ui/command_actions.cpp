#include "platform/ui/command_actions.h"

#include <QAccessible>
#include <QKeySequence>
#include <QMenu>

#include "platform/ui/qt_text.h"

namespace kavolt::platform::ui {
namespace {

// A screen reader knows a menu item by its action, as an item of the menu that it first showed
// in. The actions move to new menus whenever the menus are built again; there they must be made
// known anew, or the reader would find the new menus empty.
void ForgetForScreenReaders(QAction& action) {
  if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&action)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
  }
}

}  // namespace

CommandActions::CommandActions(QWidget& window, const forms::CommandTable& commands,
                               QString namePrefix, Run run)
    : commands_(commands), namePrefix_(std::move(namePrefix)) {
  for (const forms::CommandInfo& info : commands.Commands()) {
    auto* action = new QAction(&window);
    Describe(*action, info);
    action->setData(info.id);
    action->setCheckable(info.checkable);
    if (!info.key.empty()) {
      action->setShortcut(
          QKeySequence::fromString(ToQString(info.key), QKeySequence::PortableText));
    }
    QObject::connect(action, &QAction::triggered, &window, [run, id = info.id] { run(id); });
    window.addAction(action);
    actions_[info.id] = action;
  }
}

void CommandActions::Describe(QAction& action, const forms::CommandInfo& info) const {
  if (!namePrefix_.isEmpty()) action.setObjectName(namePrefix_ + QString::number(info.id));
  action.setStatusTip(ToQString(info.prompt));
  if (!info.tip.empty()) action.setToolTip(ToQString(info.tip));
}

QAction* CommandActions::Find(int id) const {
  const auto found = actions_.find(id);
  return found != actions_.end() ? found->second : nullptr;
}

void CommandActions::Enable(int id, bool enabled) const {
  if (QAction* action = Find(id)) action->setEnabled(enabled);
}

void CommandActions::Check(int id, bool checked) const {
  if (QAction* action = Find(id); action != nullptr && action->isCheckable()) {
    action->setChecked(checked);
  }
}

void CommandActions::Adopt(int id, QAction& action) {
  QAction*& held = actions_[id];
  if (held == &action) return;
  delete held;  // made from the table before the window had its own; nothing shows it yet
  held = &action;
  if (const forms::CommandInfo* info = commands_.Find(id)) {
    Describe(action, *info);
  } else if (!namePrefix_.isEmpty()) {
    action.setObjectName(namePrefix_ + QString::number(id));
  }
}

void CommandActions::ForEach(const std::function<void(int id, QAction& action)>& visit) const {
  for (const auto& [id, action] : actions_) visit(id, *action);
}

MenuActions CommandActions::ForMenus(
    std::function<void(const forms::MenuItem& item, QMenu& popup)> popupMade) const {
  return {.command = [this](const forms::MenuItem& item, QWidget&) -> QAction* {
            QAction* action = Find(item.id);
            if (action == nullptr) return nullptr;
            action->setText(ToQString(item.text));
            ForgetForScreenReaders(*action);
            return action;
          },
          .popupMade = std::move(popupMade)};
}

}  // namespace kavolt::platform::ui
