#include "editor/frame/frame_layout.h"

#include "editor/commands.h"

namespace kavolt::editor {
namespace {

constexpr PaneInfo kPanes[] = {
    {kOutputPane, "Output", kShowOutputPane, DockSide::Bottom, true},
    {kWorkspacePane, "Workspace", kShowWorkspacePane, DockSide::Left, true},
    {kVariablesPane, "Variables", kShowVariablesPane, DockSide::Bottom},
    {kWatchPane, "Watch", kShowWatchPane, DockSide::Bottom},
    {kCallStackPane, "Call Stack", kShowCallStackPane, DockSide::Right},
    {kCommandPane, "Command", kShowCommandPane, DockSide::Bottom},
};

// File and clipboard; editing and bookmarks; building and running; searching.
constexpr int kSeparator = 0;
constexpr int kStandardCommands[] = {kFileNew, kFileOpen, kFileSave,  kSeparator, kCut,
                                     kCopy,    kPaste,    kSeparator, kPrint};
constexpr int kEditCommands[] = {kUndo,
                                 kRedo,
                                 kSeparator,
                                 kToggleUnnamedBookmark,
                                 kNextUnnamedBookmark,
                                 kPreviousUnnamedBookmark,
                                 kClearUnnamedBookmarks};
constexpr int kBuildCommands[] = {kGoCommand,      kStepIntoCommand, kStepOverCommand,
                                  kStepOutCommand, kSeparator,       kStopCommand,
                                  kBreakCommand,   kSeparator,       kRemoveAllBreakpoints};
constexpr int kFindCommands[] = {kFindCommand, kReplaceCommand};

constexpr ToolBarInfo kToolBars[] = {
    {kStandardBar, "Standard", kShowStandardBar, kStandardCommands},
    {kEditBar, "Edit", kShowEditBar, kEditCommands},
    {kBuildBar, "Build", kShowBuildBar, kBuildCommands},
    {kFindBar, "Find", 0, kFindCommands},
};

}  // namespace

std::span<const PaneInfo> Panes() { return kPanes; }
std::span<const ToolBarInfo> ToolBars() { return kToolBars; }

}  // namespace kavolt::editor
