#include "editor/frame/frame_layout.h"

namespace kavolt::editor {
namespace {

constexpr PaneInfo kPanes[] = {
    {133, "Output", 32850, DockSide::Bottom, true}, {135, "Workspace", 32854, DockSide::Left, true},
    {141, "Variables", 32852, DockSide::Bottom},    {142, "Watch", 32851, DockSide::Bottom},
    {143, "Call Stack", 32853, DockSide::Right},    {144, "Command", 32859, DockSide::Bottom},
};

// File and clipboard; editing and bookmarks; building and running; searching.
constexpr int kStandardCommands[] = {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607};
constexpr int kEditCommands[] = {57643, 57644, 0, 37223, 37224, 37225, 37226};
constexpr int kBuildCommands[] = {41746, 41749, 41748, 41750, 0, 41751, 41752, 0, 60707};
constexpr int kFindCommands[] = {57636, 57641};

constexpr ToolBarInfo kToolBars[] = {
    {128, "Standard", 32822, kStandardCommands},
    {130, "Edit", 32823, kEditCommands},
    {134, "Build", 32826, kBuildCommands},
    {131, "Find", 0, kFindCommands},
};

}  // namespace

std::span<const PaneInfo> Panes() { return kPanes; }
std::span<const ToolBarInfo> ToolBars() { return kToolBars; }

}  // namespace kavolt::editor
