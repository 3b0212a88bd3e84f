#include "platform/forms/command_table.h"

#include <algorithm>

namespace kavolt::platform::forms {
namespace {

void VisitItems(Menu menu, bool inPopup,
                const std::function<void(const MenuItem& item, bool inPopup)>& visit) {
  for (const MenuItem& item : menu) {
    if (!item.popup.empty()) {
      VisitItems(item.popup, true, visit);
    } else if (item.id != kMenuSeparator) {
      visit(item, inPopup);
    }
  }
}

}  // namespace

void CommandTable::Add(CommandInfo info) {
  if (Find(info.id) == nullptr) commands_.push_back(std::move(info));
}

const CommandInfo* CommandTable::Find(int id) const {
  const auto found = std::ranges::find(commands_, id, &CommandInfo::id);
  return found != commands_.end() ? &*found : nullptr;
}

void ForEachCommandItem(Menu menu,
                        const std::function<void(const MenuItem& item, bool inPopup)>& visit) {
  VisitItems(menu, false, visit);
}

}  // namespace kavolt::platform::forms
