#include "fit/pages/fitter_page.h"

#include "fit/pages/definition_page.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/init_page.h"
#include "fit/pages/select_function_page.h"
#include "fit/pages/session_page.h"

namespace kavolt::fit {
namespace {

using platform::forms::DialogTemplate;

constexpr DialogTemplate kEmptyPage{"", {250, 231}, {}, {}};
constexpr DialogTemplate kEmptyBasicPage{"", {200, 105}, {}, {}};

class EmptyPage : public FitterPage {};

}  // namespace

void FitterPage::ShowControlTip(int id, platform::forms::Notification notification) {
  using platform::forms::Notification;
  if (notification != Notification::Clicked && notification != Notification::FocusGained) return;
  if (const std::string_view tip = FitterText(id); !tip.empty()) host().ShowStatus(tip);
}

bool FitterPage::ScrollRows(int id, platform::forms::Notification notification) {
  ParameterGrid* grid = RowGrid();
  if (grid == nullptr || id != kRowScrollBar ||
      notification != platform::forms::Notification::Scrolled)
    return false;
  grid->Scroll(form(), ScrollCode::Thumb, form().ScrollPosition(kRowScrollBar));
  return true;
}

bool FitterPage::ScrollRowsByTab(int control, bool backward) {
  ParameterGrid* grid = RowGrid();
  return grid != nullptr && grid->ScrollByTab(form(), control, backward);
}

PageMaking MakeFitterPage(PageCommand command, FitObject& fit, PageWindow& window) {
  if (auto made = MakeRunPage(command, fit, window)) return std::move(*made);
  const bool basic = window.BasicMode();
  switch (command) {
    case PageCommand::SelectFunction:
      return {std::make_unique<SelectFunctionPage>(fit, window), &SelectFunctionTemplate(basic)};
    case PageCommand::EditFunction:
    case PageCommand::NewFunction: {
      auto page =
          std::make_unique<DefinitionPage>(fit, window, command == PageCommand::NewFunction);
      const DialogTemplate* dialog = &page->Template();
      return {std::move(page), dialog};
    }
    case PageCommand::Initialization:
      return {std::make_unique<InitPage>(fit, window), &InitPageTemplate()};
    default:
      return {std::make_unique<EmptyPage>(), basic ? &kEmptyBasicPage : &kEmptyPage};
  }
}

}  // namespace kavolt::fit
