// The editor's commands, by the numbers that its keys, menus, tool bars and panes send.
#pragma once

#include <cstdint>

namespace kavolt::editor {

enum Command : std::int32_t {
  // Editing in a text view.
  kDeleteCommand = 37000,
  kBackspaceCommand = 37001,
  kTabCommand = 37003,
  kBackTabCommand = 37004,
  kOverwriteCommand = 37005,
  // Navigation: the even number moves, the odd one extends the selection.
  kCharLeft = 37100,
  kCharRight = 37102,
  kWordLeft = 37104,
  kWordRight = 37106,
  kLineUp = 37108,
  kLineDown = 37110,
  kScrollLineUp = 37112,
  kScrollLineDown = 37113,
  kPageUp = 37114,
  kPageDown = 37116,
  kLineEndCommand = 37118,
  kLineStart = 37120,
  kTextStart = 37122,
  kTextEnd = 37124,
  kRepeatFindOtherWay = 37126,
  // Bookmarks.
  kToggleBookmark0 = 37200,
  kGoToBookmark0 = 37210,
  kClearBookmarks = 37220,
  kToggleUnnamedBookmark = 37223,
  kNextUnnamedBookmark = 37224,
  kPreviousUnnamedBookmark = 37225,
  kClearUnnamedBookmarks = 37226,
  kCustomizeCommand = 37227,
  // Quick find and the next line.
  kFindSelectedDown = 37233,
  kFindSelectedUp = 37234,
  kNextLineStart = 37235,
  // The Window menu.
  kNewWindow = 37236,  // another window on the active document
  kCascadeWindows = 37237,
  kTileHorizontally = 37238,  // one above another
  kTileVertically = 37239,    // side by side
  kArrangeIcons = 37240,
  kCloseAllWindows = 37241,
  kFirstWindowItem = 37242,  // the n-th window of the list is 37242 + n - 1
  kMoreWindows = 37251,      // the windows dialog
  // Indicators.
  kAlwaysOffIndicator = 37900,
  kReadOnlyIndicator = 37901,
  kLineEndIndicator = 37902,
  kPositionIndicator = 59136,
  kOverwriteIndicator = 59140,
  // The standard commands of files, printing, editing and the window.
  kFileNew = 57600,
  kFileOpen = 57601,
  kFileClose = 57602,
  kFileSave = 57603,
  kFileSaveAs = 57604,
  kPageSetup = 57605,
  kPrint = 57607,
  kPrintDirect = 57608,
  kPrintPreview = 57609,
  kCopy = 57634,
  kCut = 57635,
  kFindCommand = 57636,
  kPaste = 57637,
  kRepeatFind = 57640,
  kReplaceCommand = 57641,
  kSelectAll = 57642,
  kUndo = 57643,
  kRedo = 57644,
  kWindowSplit = 57653,
  kAppExit = 57665,
  kFileSaveAll = 57666,  // the editor's own
  // The source views.
  kMatchBracketCommand = 32781,
  kShowWhitespaceCommand = 32864,
  kToggleBookmarkCommand = 60708,
  kNextBookmarkCommand = 60709,
  kPreviousBookmarkCommand = 60710,
  kClearBookmarksCommand = 60711,
  kCommentCommand = 60714,
  kUncommentCommand = 60715,
  kOpenIncludeCommand = 60724,
  // The options.
  kColouringSwitch = 32808,
  kRestoreDefaults = 32809,
  kEditorOptions = 60705,
  // Showing the tool bars and the panes.
  kShowStandardBar = 32822,
  kShowEditBar = 32823,
  kShowBuildBar = 32826,
  kShowOutputPane = 32850,
  kShowWatchPane = 32851,
  kShowVariablesPane = 32852,
  kShowCallStackPane = 32853,
  kShowWorkspacePane = 32854,
  kShowCommandPane = 32859,
  // The output pane.
  kCopyOutput = 32867,
  kSelectAllOutput = 32868,
  kClearOutput = 32871,
  // The workspace, its tree and find in files.
  kFindInFilesCommand = 32861,
  kNewWorkspace = 32873,
  kOpenWorkspace = 32874,
  kSaveWorkspace = 32875,
  kSaveWorkspaceAs = 32876,
  kFirstWorkspaceCommand = 41728,
  kAddFilesCommand = 41728,
  kRemoveFileCommand = 41729,
  kPathDisplayCommand = 41732,
  kOpenFileCommand = 41739,
  kLastWorkspaceCommand = 41741,
  kAddActiveFile = 41760,
  // Building.
  kBuild = 41742,
  kRebuildAll = 41743,
  kCompile = 41744,
  kStopRunningScript = 41761,
  kLastBuildCommand = 41775,
  // The run control and the debugger.
  kGoCommand = 41746,
  kFirstRunControlCommand = kGoCommand,
  kStepOverCommand = 41748,
  kStepIntoCommand = 41749,
  kStepOutCommand = 41750,
  kStopCommand = 41751,
  kBreakCommand = 41752,
  kSwitchDebugger = 41753,
  kRunSection = 41755,
  kRunSelection = 41756,
  kRunAsScript = 32841,
  kToggleBreakpointCommand = 60706,
  kRemoveAllBreakpoints = 60707,
};

}  // namespace kavolt::editor
