// A menu as a table: the items of a menu bar, a pop-up or a context menu, each a command by its
// number, a pop-up with items of its own, or a separator.
#pragma once

#include <span>
#include <string_view>

namespace kavolt::platform::forms {

inline constexpr int kMenuSeparator = 0;

// A command item, or a pop-up when it has items; no command and no items make a separator.
struct MenuItem {
  std::string_view text;
  int id = kMenuSeparator;
  std::span<const MenuItem> popup = {};
  std::string_view key = {};  // the accelerator, written as "Ctrl+H"; empty for none
  bool rightAligned = false;  // a pop-up of the bar that stands at its right end
};

using Menu = std::span<const MenuItem>;

inline constexpr MenuItem kSeparatorItem{};

// A command item from a component's enumeration of its command numbers.
template <typename Id>
constexpr MenuItem CommandItem(std::string_view text, Id id) {
  return {text, static_cast<int>(id)};
}

constexpr MenuItem PopupItem(std::string_view text, Menu items, bool rightAligned = false) {
  return {text, kMenuSeparator, items, {}, rightAligned};
}

}  // namespace kavolt::platform::forms
