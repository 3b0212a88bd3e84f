#include "platform/ui/accessible_factory.h"

#include <algorithm>
#include <vector>

namespace kavolt::platform::ui {

void InstallAccessibleFactory(QAccessible::InterfaceFactory factory) {
  // Windows are made on the toolkit's thread only.
  static std::vector<QAccessible::InterfaceFactory> installed;
  if (factory == nullptr || std::ranges::find(installed, factory) != installed.end()) return;
  installed.push_back(factory);
  QAccessible::installFactory(factory);
}

}  // namespace kavolt::platform::ui
