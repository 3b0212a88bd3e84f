// The fitter window's pages: each has one command id, which is also its tool-bar button, its menu
// item and the id of its tip string, and its title, templates and button bitmap.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "fit/pages/fitter_commands.h"

namespace kavolt::platform::forms {
struct DialogTemplate;
}

namespace kavolt::fit {

struct FitObject;
class FitterPage;
class PageWindow;

struct PageInfo {
  PageCommand command;
  int titleId;  // in the fitter's string table
  std::string_view title;
  int advancedTemplate;
  int fileTextTemplate;  // the definition pages' file-text form; 0 for the others
  int basicTemplate;     // 0 where basic mode has no such page
  std::string_view bitmap;
  bool hasButton;
};

// The page of a command; none for a command that opens no page.
const PageInfo* FindPage(PageCommand command);
const PageInfo* FindPage(int command);
std::span<const PageInfo> Pages();

// The template that a page opens with (the help context of the definition pages).
int PageIdForCommand(PageCommand command, bool basicMode);

// Where a page that basic mode lacks lands when the mode switches.
PageCommand BasicModePage(PageCommand current);

// The title string's id and text: the page's own, a command's id where it has no page.
inline constexpr int kTitlePrefixId = 23625;
inline constexpr std::string_view kTitlePrefix = "NonLinear Curve Fitting:  ";
inline constexpr std::size_t kTitlePrefixLimit = 120;
inline constexpr std::size_t kTitleLimit = 255;

struct PageMaking {
  std::unique_ptr<FitterPage> page;
  const platform::forms::DialogTemplate* dialog = nullptr;
};

// The presenter and template of a page. A page that has no presenter of its own yet, or that the
// fit cannot have, is an empty area; a page whose session cannot begin is none.
PageMaking MakeFitterPage(PageCommand command, FitObject& fit, PageWindow& window);

}  // namespace kavolt::fit
