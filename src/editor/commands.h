// The editor's commands, by the numbers that its keys, menus, tool bars and panes send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
  kOpenSampleFiles = 33998,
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

// The text of a command: the prompt that the status bar shows while its item or button is under
// the pointer, then, after a line feed, the short name of its tool tip.
struct CommandString {
  std::int32_t id;
  std::string_view text;
};

inline constexpr CommandString kCommandStrings[] = {
    // Files and printing.
    {kFileNew, "Creates a new file\nNew"},
    {kFileOpen, "Opens an existing file\nOpen"},
    {kOpenSampleFiles, "Opens sample files that come with the editor\nOpen Sample Files"},
    {kFileClose, "Closes the active file\nClose"},
    {kFileSave, "Saves the active file\nSave"},
    {kFileSaveAs, "Saves the active file under a new name\nSave As"},
    {kFileSaveAll, "Saves every modified file\nSave All"},
    {kPageSetup, "Changes the page margins for printing\nPage Setup"},
    {kPrint, "Prints the active file\nPrint"},
    {kPrintDirect, "Prints the active file without asking for a printer\nPrint Directly"},
    {kPrintPreview, "Shows the pages as they will be printed\nPrint Preview"},
    {kAppExit, "Closes the editor, asking to save modified files\nExit"},
    // Editing.
    {kUndo, "Undoes the last action\nUndo"},
    {kRedo, "Redoes the action that was undone\nRedo"},
    {kCut, "Cuts the selection and puts it on the clipboard\nCut"},
    {kCopy, "Copies the selection to the clipboard\nCopy"},
    {kPaste, "Inserts the clipboard's text\nPaste"},
    {kSelectAll, "Selects the whole text\nSelect All"},
    {kFindCommand, "Finds a text\nFind"},
    {kReplaceCommand, "Replaces a text with another\nReplace"},
    {kRepeatFind, "Finds the next place of the last text searched\nFind Next"},
    {kFindInFilesCommand, "Searches the files of a folder for a text\nFind in Files"},
    {kCommentCommand, "Makes the selected lines comments\nComment"},
    {kUncommentCommand, "Removes the comment marks of the selected lines\nUncomment"},
    {kMatchBracketCommand,
     "Moves to the bracket that matches the one at the caret\nMatching Bracket"},
    {kShowWhitespaceCommand, "Shows or hides blanks and tabs\nShow Whitespace"},
    {kOpenIncludeCommand, "Opens the file that the line includes\nOpen Include File"},
    // Bookmarks.
    {kToggleUnnamedBookmark, "Sets or removes a bookmark on the caret's line\nToggle Bookmark"},
    {kNextUnnamedBookmark, "Moves to the next bookmark\nNext Bookmark"},
    {kPreviousUnnamedBookmark, "Moves to the previous bookmark\nPrevious Bookmark"},
    {kClearUnnamedBookmarks, "Removes all bookmarks\nClear Bookmarks"},
    {kClearBookmarks, "Removes all numbered bookmarks\nClear Numbered Bookmarks"},
    // The windows.
    {kWindowSplit, "Splits the active window into panes\nSplit"},
    {kNewWindow, "Opens another window on the active file\nNew Window"},
    {kCascadeWindows, "Arranges the windows so that they overlap\nCascade"},
    {kTileHorizontally, "Arranges the windows one above another\nTile Horizontally"},
    {kTileVertically, "Arranges the windows side by side\nTile Vertically"},
    {kArrangeIcons, "Arranges the minimised windows along the bottom\nArrange Icons"},
    {kCloseAllWindows, "Closes every window, asking to save modified files\nClose All"},
    {kFirstWindowItem, "Brings this window to the front\nWindow"},
    {kMoreWindows, "Lists every window to choose one\nWindows"},
    // The options and the bars.
    {kColouringSwitch, "Turns syntax colouring on or off\nSyntax Colouring"},
    {kRestoreDefaults, "Restores the default font, tab size and colours\nRestore Defaults"},
    {kEditorOptions, "Changes the editor's options\nOptions"},
    {kCustomizeCommand, "Changes the tool bars and their buttons\nCustomize"},
    {kShowStandardBar, "Shows or hides the standard tool bar\nStandard Bar"},
    {kShowEditBar, "Shows or hides the edit tool bar\nEdit Bar"},
    {kShowBuildBar, "Shows or hides the build tool bar\nBuild Bar"},
    {kShowOutputPane, "Shows or hides the output pane\nOutput"},
    {kShowWatchPane, "Shows or hides the watch pane\nWatch"},
    {kShowVariablesPane, "Shows or hides the variables pane\nVariables"},
    {kShowCallStackPane, "Shows or hides the call stack\nCall Stack"},
    {kShowWorkspacePane, "Shows or hides the workspace pane\nWorkspace"},
    {kShowCommandPane, "Shows or hides the command pane\nCommand"},
    // The output pane.
    {kCopyOutput, "Copies the selected output to the clipboard\nCopy"},
    {kSelectAllOutput, "Selects all of the output\nSelect All"},
    {kClearOutput, "Clears the output\nClear"},
    // The workspace.
    {kNewWorkspace, "Starts a new workspace\nNew Workspace"},
    {kOpenWorkspace, "Opens a workspace\nOpen Workspace"},
    {kSaveWorkspace, "Saves the workspace\nSave Workspace"},
    {kSaveWorkspaceAs, "Saves the workspace under a new name\nSave Workspace As"},
    {kAddActiveFile, "Adds the active file to the workspace\nAdd Active File"},
    {kAddFilesCommand, "Adds files to the selected folder\nAdd Files"},
    {kRemoveFileCommand, "Removes the selected files from the workspace\nRemove"},
    {kPathDisplayCommand, "Shows the files' paths or their names\nShow Paths"},
    {kOpenFileCommand, "Opens the selected file\nOpen File"},
    // Building and running.
    {kCompile, "Compiles the active file\nCompile"},
    {kBuild, "Builds the workspace\nBuild"},
    {kRebuildAll, "Builds every file of the workspace again\nRebuild All"},
    {kStopRunningScript, "Stops the script that is running\nStop the Script"},
    {kRunAsScript, "Runs the selection, or the whole text, as a script\nRun as Script"},
    {kRunSection, "Runs the section whose header holds the caret\nRun Section"},
    {kRunSelection, "Runs the selected text\nRun Selection"},
    // The debugger.
    {kToggleBreakpointCommand,
     "Sets or removes a breakpoint on the caret's line\nToggle Breakpoint"},
    {kRemoveAllBreakpoints, "Removes every breakpoint\nRemove All Breakpoints"},
    {kGoCommand, "Goes on to the next breakpoint\nGo"},
    {kStepIntoCommand, "Steps into the call on this line\nStep Into"},
    {kStepOverCommand, "Steps to the next line\nStep Over"},
    {kStepOutCommand, "Steps out of the current function\nStep Out"},
    {kStopCommand, "Stops the paused run\nStop"},
    {kBreakCommand, "Pauses the run at the next line\nBreak"},
    {kSwitchDebugger, "Turns the debugger on or off\nDebugger"},
};

// The whole text of a command; the listed windows share one. Empty for a command without one.
constexpr std::string_view CommandText(std::int32_t id) {
  if (id > kFirstWindowItem && id < kMoreWindows) id = kFirstWindowItem;
  for (const CommandString& entry : kCommandStrings) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

// The status bar's prompt: the text up to its first line feed.
constexpr std::string_view CommandPrompt(std::int32_t id) {
  const std::string_view text = CommandText(id);
  return text.substr(0, text.find('\n'));
}

// The tool tip: the text after the first line feed, at most 80 characters; empty without one.
inline constexpr std::size_t kMostTipCharacters = 80;
constexpr std::string_view CommandTip(std::int32_t id) {
  const std::string_view text = CommandText(id);
  const std::size_t feed = text.find('\n');
  if (feed == std::string_view::npos) return {};
  return text.substr(feed + 1, kMostTipCharacters);
}

}  // namespace kavolt::editor
