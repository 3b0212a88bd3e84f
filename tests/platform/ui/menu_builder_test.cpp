#include "platform/ui/menu_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

namespace kavolt::platform::ui {
namespace {

using forms::CommandItem;
using forms::kSeparatorItem;
using forms::MenuItem;
using forms::PopupItem;
using testing::ElementsAre;

constexpr MenuItem kRecent[] = {CommandItem("&1 one", 11), CommandItem("&2 two", 12)};
constexpr MenuItem kFile[] = {CommandItem("&Open", 1), PopupItem("&Recent", kRecent),
                              kSeparatorItem, CommandItem("E&xit", 2)};
constexpr MenuItem kBar[] = {PopupItem("&File", kFile), CommandItem("&More..", 3)};

// The texts of a menu's entries, a separator as "-" and a pop-up as its title and ">".
QStringList EntriesOf(const QWidget& widget) {
  QStringList entries;
  for (const QAction* action : widget.actions()) {
    if (action->isSeparator()) {
      entries << "-";
    } else {
      entries << action->text() + (action->menu() != nullptr ? ">" : "");
    }
  }
  return entries;
}

struct Built {
  QMenuBar bar;
  std::vector<int> routed;
  std::vector<QString> commandOwners;  // "menu" or "bar", in the order the actions are made
  std::vector<std::pair<QString, int>> popups;  // each pop-up's title and its entries then
};

void Build(Built& built) {
  const MenuActions actions{
      .command =
          [&built](const MenuItem& item, QWidget& owner) {
            built.commandOwners.push_back(qobject_cast<QMenuBar*>(&owner) ? "bar" : "menu");
            auto* action =
                new QAction(QString::fromUtf8(item.text.data(), item.text.size()), &owner);
            QObject::connect(action, &QAction::triggered,
                             [&built, id = item.id] { built.routed.push_back(id); });
            return action;
          },
      .popupMade =
          [&built](const MenuItem& item, QMenu& popup) {
            built.popups.emplace_back(QString::fromUtf8(item.text.data(), item.text.size()),
                                      popup.actions().size());
          }};
  AddMenuBarItems(built.bar, kBar, actions);
}

TEST(MenuBuilder, BuildsTheTableInItsOrderWithPopupsAndSeparators) {
  Built built;
  Build(built);
  EXPECT_THAT(EntriesOf(built.bar), ElementsAre("&File>", "&More.."));
  const QMenu* file = built.bar.actions()[0]->menu();
  EXPECT_THAT(EntriesOf(*file), ElementsAre("&Open", "&Recent>", "-", "E&xit"));
  EXPECT_THAT(EntriesOf(*file->actions()[1]->menu()), ElementsAre("&1 one", "&2 two"));
  // Each pop-up is handed over once its items are in: the inner one before the outer.
  EXPECT_THAT(built.popups, ElementsAre(std::pair<QString, int>{"&Recent", 2},
                                        std::pair<QString, int>{"&File", 4}));
  EXPECT_THAT(built.commandOwners, ElementsAre("menu", "menu", "menu", "menu", "bar"));
}

TEST(MenuBuilder, AnEntryRunsItsCommandThroughTheRouter) {
  Built built;
  Build(built);
  const QMenu* file = built.bar.actions()[0]->menu();
  file->actions()[1]->menu()->actions()[1]->trigger();
  file->actions()[3]->trigger();
  built.bar.actions()[1]->trigger();
  EXPECT_THAT(built.routed, ElementsAre(12, 2, 3));
}

}  // namespace
}  // namespace kavolt::platform::ui
