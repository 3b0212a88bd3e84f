#include "apps/shell/app/shell_menus.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kavolt::shell {
namespace {

using core::ui::Menu;
using core::ui::MenuItem;
using platform::forms::kNeutral;
using platform::forms::Resource;

struct MenuSpec {
  int id;
  std::vector<std::string_view> titles;
};

const MenuSpec kSpecs[] = {
    {480, {"&File", "&View", "&Tools", "&Window", "&Help"}},
    {500,
     {"&File", "&Edit", "&View", "&Plot", "&Column", "&Analysis", "&Statistics", "&Tools",
      "F&ormat", "&Window", "&Help"}},
    {502,
     {"&File", "&Edit", "&View", "&Graph", "&Data", "&Analysis", "&Tools", "F&ormat", "&Window",
      "&Help"}},
    {504, {"&File", "&Edit", "&View", "&Layout", "&Tools", "F&ormat", "&Window", "&Help"}},
    {505,
     {"&File", "&Edit", "&View", "&Plot", "&Matrix", "&Image", "&Tools", "F&ormat", "&Window",
      "&Help"}},
    {507,
     {"&File", "&View", "&Plot", "&Column", "&Analysis", "&Tools", "F&ormat", "&Window", "&Help"}},
    {508, {"&File", "&Edit", "&View", "&Tools", "F&ormat", "&Window", "&Help"}},
    {511, {"&File", "&View", "&Help"}},
};

// The menus that repeat another.
constexpr std::pair<int, int> kRepeats[] = {{501, 500}, {503, 502}, {506, 505}};

std::string Plain(std::string_view title) {
  std::string plain(title);
  std::erase(plain, '&');
  return plain;
}

// The core's pop-up of that title: from the core's menu of the same id, else from the main
// frame's, which has the titles that every window shares; none for a title that the core has no
// commands for here. A pop-up borrowed from another kind of window would hold only items that
// are never enabled in this one.
Menu PopupOf(int id, std::string_view title) {
  for (int from : {id, core::ui::kMainFrameResourceId}) {
    const Menu* menu = core::ui::Menus().Find(from);
    if (menu == nullptr) continue;
    for (const MenuItem& item : *menu) {
      if (Plain(item.text) == Plain(title) && !item.popup.empty()) return item.popup;
    }
  }
  return {};
}

struct Built {
  std::vector<std::vector<MenuItem>> menus;
  std::vector<Resource<Menu>> resources;
  platform::forms::ResourceTable<Menu> table{std::span<const Resource<Menu>>()};
};

Built Build() {
  Built built;
  built.menus.reserve(std::size(kSpecs));
  for (const MenuSpec& spec : kSpecs) {
    std::vector<MenuItem>& items = built.menus.emplace_back();
    for (std::string_view title : spec.titles) {
      items.push_back({title, platform::forms::kMenuSeparator, PopupOf(spec.id, title)});
    }
    built.resources.push_back({spec.id, kNeutral, items});
  }
  for (const auto& [id, of] : kRepeats) {
    const auto found = std::ranges::find(built.resources, of, &Resource<Menu>::id);
    built.resources.push_back({id, kNeutral, found->value});
  }
  built.table = platform::forms::ResourceTable<Menu>(built.resources);
  return built;
}

}  // namespace

const platform::forms::ResourceTable<Menu>& ShellMenus() {
  static const Built built = Build();
  return built.table;
}

}  // namespace kavolt::shell
