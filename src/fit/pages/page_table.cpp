#include "fit/pages/page_table.h"

#include <algorithm>

#include "fit/engine/state/fit_object.h"
#include "fit/pages/constraints_page.h"
#include "fit/pages/control_page.h"
#include "fit/pages/dataset_page.h"
#include "fit/pages/definition_page.h"
#include "fit/pages/init_page.h"
#include "fit/pages/replicas_page.h"
#include "fit/pages/results_page.h"
#include "fit/pages/script_pages.h"
#include "fit/pages/select_function_page.h"
#include "fit/pages/session_page.h"
#include "fit/pages/simulate_page.h"

namespace kavolt::fit {
namespace {

using enum PageCommand;

using platform::forms::DialogTemplate;

constexpr int kEditFunctionHelp = 23403;  // a help context only: there is no such template

constexpr PageInfo kPages[] = {
    {SelectFunction, 2000, "Select Function", 23380, 0, 23395, "bselect", true},
    {EditFunction, 2001, "Edit Function", 23381, 23391, 23402, "bedit", true},
    {NewFunction, 2008, "Define New Function", 23381, 23391, 23402, "bnew", true},
    {Fitting, 2002, "Fitting Session", 23382, 0, 23397, "bfit", true},
    {Results, 2003, "Generate Results", 23385, 0, 0, "bresults", true},
    {Control, 2004, "Control Parameters", 23384, 0, 0, "bcontrol", true},
    {Constraints, 2005, "Parameter Constraints", 23389, 0, 0, "bconstra", true},
    {Datasets, 2006, "Select Dataset", 23386, 0, 23400, "bdataset", true},
    {Initialization, 2009, "Parameter Initializations", 23387, 0, 0, "binit", true},
    {Simulate, 2007, "Simulate Curves", 23383, 0, 0, "bsimulat", true},
    {AfterFit, 2010, "After Fitting", 23390, 0, 0, "bafterfi", true},
    {Replicas, 2011, "Replicas", 23393, 0, 0, "badvopt", true},
    {DuringFit, 938, "During Fitting", 23405, 0, 0, "bonchangeparam", false},
    {BeforeFit, 939, "Before Fitting", 23408, 0, 0, "", false},
};

constexpr DialogTemplate kEmptyPage{"", {250, 231}, {}, {}};
constexpr DialogTemplate kEmptyBasicPage{"", {200, 105}, {}, {}};

class EmptyPage : public FitterPage {};

PageMaking MakeEmptyPage(bool basic) {
  return {std::make_unique<EmptyPage>(), basic ? &kEmptyBasicPage : &kEmptyPage};
}

// A page that runs fits opens only once its session has begun.
template <typename Page>
PageMaking MakeSessionPage(FitObject& fit, PageWindow& window, const DialogTemplate& dialog) {
  if (BeginPageSession(fit) != FitError::None) return {};
  return {std::make_unique<Page>(fit, window), &dialog};
}

PageMaking MakeDefinitionPage(PageCommand command, FitObject& fit, PageWindow& window) {
  auto page = std::make_unique<DefinitionPage>(fit, window, command == NewFunction);
  const DialogTemplate* dialog = &page->Template();
  return {std::move(page), dialog};
}

}  // namespace

std::span<const PageInfo> Pages() { return kPages; }

const PageInfo* FindPage(PageCommand command) {
  const auto* found = std::ranges::find(kPages, command, &PageInfo::command);
  return found == std::end(kPages) ? nullptr : found;
}

const PageInfo* FindPage(int command) { return FindPage(static_cast<PageCommand>(command)); }

int PageIdForCommand(PageCommand command, bool basicMode) {
  if (command == EditFunction) return kEditFunctionHelp;
  const PageInfo* page = FindPage(command);
  if (page == nullptr) return 0;
  // Only the pages whose basic form has a template of its own change with the mode.
  const bool basicDiffers = command == SelectFunction || command == Fitting || command == Datasets;
  return basicMode && basicDiffers ? page->basicTemplate : page->advancedTemplate;
}

// A page that basic mode lacks has no basic template.
PageCommand BasicModePage(PageCommand current) {
  const PageInfo* page = FindPage(current);
  return page != nullptr && page->basicTemplate == 0 ? SelectFunction : current;
}

PageMaking MakeFitterPage(PageCommand command, FitObject& fit, PageWindow& window) {
  const bool basic = window.BasicMode();
  const bool hasFunction = fit.Function() != nullptr;
  switch (command) {
    case SelectFunction:
      return {std::make_unique<SelectFunctionPage>(fit, window), &SelectFunctionTemplate(basic)};
    case EditFunction:
    case NewFunction:
      return MakeDefinitionPage(command, fit, window);
    case Initialization:
      return {std::make_unique<InitPage>(fit, window), &InitPageTemplate()};
    case Fitting:
      return MakeSessionPage<SessionPage>(fit, window, SessionTemplate(basic));
    case Simulate:
      return MakeSessionPage<SimulatePage>(fit, window, SimulateTemplate());
    case Datasets:
      return {std::make_unique<DatasetPage>(fit, window), &DatasetTemplate(basic)};
    case Results:
      return {std::make_unique<ResultsPage>(fit, window), &ResultsTemplate()};
    case Constraints:
      return {std::make_unique<ConstraintsPage>(fit), &ConstraintsTemplate()};
    case PageCommand::Control:
      return {std::make_unique<ControlPage>(fit, window), &ControlPageTemplate()};
    case BeforeFit:
    case DuringFit:
    case AfterFit:
      return hasFunction ? MakeScriptPage(command, fit) : MakeEmptyPage(basic);
    case Replicas:
      if (!hasFunction) return MakeEmptyPage(basic);
      return {std::make_unique<ReplicasPage>(fit, window), &ReplicasTemplate()};
    default:
      return MakeEmptyPage(basic);
  }
}

}  // namespace kavolt::fit
