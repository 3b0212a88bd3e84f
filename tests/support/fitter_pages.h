// The fitter's pages by their titles, so that a check of the open page, or a record of the pages
// that the window asked for, names the page.
#pragma once

#include <ostream>
#include <string>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/page_table.h"

namespace kavolt::fit {

// The page's title; "no page" for none, and the command's number where it opens no page.
inline std::string PageName(PageCommand command) {
  if (command == PageCommand::None) return "no page";
  if (const PageInfo* page = FindPage(command)) return std::string(page->title);
  return std::to_string(static_cast<int>(command));
}

inline void PrintTo(PageCommand command, std::ostream* out) {
  *out << PageName(command) << " (" << static_cast<int>(command) << ')';
}

}  // namespace kavolt::fit
