#include "fit/pages/page_table.h"

#include <algorithm>

namespace kavolt::fit {
namespace {

using enum PageCommand;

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

}  // namespace kavolt::fit
