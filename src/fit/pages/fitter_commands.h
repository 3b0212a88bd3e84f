// The fitter window's commands: each page's, which is also its tool-bar button, its menu item
// and the id of its tip string, and the window's own.
#pragma once

namespace kavolt::fit {

enum class PageCommand : int {
  None = 0,
  SelectFunction = 904,
  EditFunction = 905,
  NewFunction = 906,
  Fitting = 907,
  Results = 908,
  Control = 909,
  Constraints = 910,
  Datasets = 911,
  Initialization = 912,
  Simulate = 913,
  AfterFit = 914,
  Replicas = 915,
  DuringFit = 1008,
  BeforeFit = 1015,
};

// The commands of the window that open no page.
enum class WindowCommand : int {
  NewCategory = 226,
  RenameCategory = 227,
  DeleteCategory = 228,
  HelpContents = 370,
  HelpSearch = 371,
  About = 372,
  ResetFitter = 900,
  Exit = 921,
  BasicModeButton = 923,
  DeleteFunction = 930,
  AddFunctions = 931,
  Toolbar = 932,
  MoreMenu = 934,
  ShortMenu = 935,
  BasicMode = 936,
  Save = 937,
  SaveAs = 941,
  MoreButton = 1902,
};

}  // namespace kavolt::fit
