#include "editor/frame/frame_layout.h"

#include "editor/commands.h"

namespace kavolt::editor {
namespace {

constexpr PaneInfo kPanes[] = {
    {kOutputPane, "Output", kShowOutputPane, "&Output", DockSide::Bottom, true},
    {kWorkspacePane, "Workspace", kShowWorkspacePane, "&Workspace", DockSide::Left, true},
    {kVariablesPane, "Variables", kShowVariablesPane, "&Variables", DockSide::Bottom},
    {kWatchPane, "Watch", kShowWatchPane, "W&atch", DockSide::Bottom},
    {kCallStackPane, "Call Stack", kShowCallStackPane, "&Call Stack", DockSide::Right},
    {kCommandPane, "Command", kShowCommandPane, "Co&mmand", DockSide::Bottom},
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
    {kStandardBar, "Standard", kShowStandardBar, "&Standard", kStandardCommands},
    {kEditBar, "Edit", kShowEditBar, "&Edit", kEditCommands},
    {kBuildBar, "Build", kShowBuildBar, "&Build", kBuildCommands},
    {kFindBar, "Find", 0, {}, kFindCommands},
};

}  // namespace

std::span<const PaneInfo> Panes() { return kPanes; }
std::span<const ToolBarInfo> ToolBars() { return kToolBars; }

std::string_view PaneTitle(int id) {
  for (const PaneInfo& pane : kPanes) {
    if (pane.id == id) return pane.title;
  }
  return {};
}

}  // namespace kavolt::editor
