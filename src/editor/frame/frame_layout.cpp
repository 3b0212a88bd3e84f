#include "editor/frame/frame_layout.h"

#include "editor/commands.h"

namespace kavolt::editor {
namespace {

constexpr PaneInfo kPanes[] = {
    {133, "Output", kShowOutputPane, DockSide::Bottom, true},
    {135, "Workspace", kShowWorkspacePane, DockSide::Left, true},
    {141, "Variables", kShowVariablesPane, DockSide::Bottom},
    {142, "Watch", kShowWatchPane, DockSide::Bottom},
    {143, "Call Stack", kShowCallStackPane, DockSide::Right},
    {144, "Command", kShowCommandPane, DockSide::Bottom},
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
    {128, "Standard", kShowStandardBar, kStandardCommands},
    {130, "Edit", kShowEditBar, kEditCommands},
    {134, "Build", kShowBuildBar, kBuildCommands},
    {131, "Find", 0, kFindCommands},
};

}  // namespace

std::span<const PaneInfo> Panes() { return kPanes; }
std::span<const ToolBarInfo> ToolBars() { return kToolBars; }

}  // namespace kavolt::editor
