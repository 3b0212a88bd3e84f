// The commands of the editor's main window, by the numbers that its menus, bars and accelerators
// send.
#pragma once

namespace kavolt::editor::ui {

enum FrameCommand : int {
  kFileNew = 57600,
  kFileOpen = 57601,
  kFileClose = 57602,
  kFileSave = 57603,
  kFileSaveAs = 57604,
  kFileSaveAll = 57666,  // the editor's own
  kAppExit = 57665,
  kEditorOptions = 60705,
  kFindCommand = 57636,
  kColouringSwitch = 32808,
  kRestoreDefaults = 32809,
  kPageSetup = 57605,
  kPrint = 57607,
  kPrintDirect = 57608,
  kPrintPreview = 57609,
  kWindowSplit = 57653,
  kReplaceCommand = 57641,
};

}  // namespace kavolt::editor::ui
