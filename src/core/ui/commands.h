// The commands of the application's menus and tool bar, by number.
#pragma once

#include <span>
#include <string_view>

#include "platform/forms/menu.h"
#include "platform/forms/resources.h"

namespace kavolt::core::ui {

enum class CommandId : int {
  Separator = 0,
  NewWorksheet = 33001,
  NewGraph = 33002,
  NewMatrix = 33003,
  NewNotes = 33004,
  RunScript = 33010,
  CommandWindow = 33011,
  CurveFitter = 33012,
  CodeEditor = 33013,
  DatabaseQuery = 33014,
  PlotScatter = 33020,
  AddColumn = 33030,
  SetAsX = 33031,
  SetAsY = 33032,
  SetAsYError = 33033,
  DescriptiveStatistics = 33040,
  FitLinear = 33041,
  RescaleAxes = 33050,
  MatrixDimensions = 33060,
  CloseAllWindows = 33070,
  EditClear = 57632,
  EditCopy = 57634,
  EditCut = 57635,
  EditPaste = 57637,
  EditSelectAll = 57642,
  EditUndo = 57643,
  FileClose = 57602,
  WindowArrange = 57649,
  WindowCascade = 57650,
  WindowTile = 57651,
  AppAbout = 57664,
  AppExit = 57665,
  ViewToolBar = 59392,
  ViewStatusBar = 59393,
};

// The Window menu also lists the windows.
using platform::forms::Menu;
using platform::forms::MenuItem;

// The menus: that of the main frame with no document open, and that of each kind of document.
const platform::forms::ResourceTable<Menu>& Menus();

inline constexpr int kMainFrameResourceId = 480;

// The document templates by id, which is also that of their menus and document strings.
inline constexpr int kWorksheetTemplate = 500;
inline constexpr int kGraphTemplate = 502;
inline constexpr int kMatrixTemplate = 505;
inline constexpr int kNotesTemplate = 508;

// The line in the status bar while the item is under the pointer.
std::string_view PromptOf(CommandId id);

}  // namespace kavolt::core::ui
