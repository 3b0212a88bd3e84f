// The ids of the wizard's own texts (the lists' hints and column titles, and the messages of the
// steps' checks of a field) and the table that turns them into what the person reads.
#pragma once

#include <string_view>

namespace kavolt::wizard {

enum class StringId : int {
  TabsHint = 3,
  PagesHint = 4,
  ListColumns = 6,
  CaptionEmpty = 2000,
  CaptionUsed = 2001,
  IdEmpty = 2002,
  IdUsed = 2003,
  ScriptNameEmpty = 2004,
  ScriptNameUsed = 2005,
  KavoltCName = 2006,
  ScrivelName = 2007,
  CaptionOutsideCodePage = 2008,
  IdNotAName = 2009,
};

std::string_view StringOf(StringId id);

// The title of every message of the list steps, the page list's as well.
inline constexpr std::string_view kListErrorTitle = "Add Tab Error";

}  // namespace kavolt::wizard
