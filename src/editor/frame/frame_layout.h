// The main window's tool bars and docking panes, the commands that show them, and the commands
// that wait for the debugger, the workspace and the run control.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kavolt::editor {

enum class DockSide { Left, Right, Bottom };

// The panes' and the tool bars' ids: the window names its docks and bars after them, and the
// stored arrangement of the bars knows them by these.
inline constexpr int kOutputPane = 133;
inline constexpr int kWorkspacePane = 135;
inline constexpr int kVariablesPane = 141;
inline constexpr int kWatchPane = 142;
inline constexpr int kCallStackPane = 143;
inline constexpr int kCommandPane = 144;
inline constexpr int kStandardBar = 128;
inline constexpr int kEditBar = 130;
inline constexpr int kFindBar = 131;
inline constexpr int kBuildBar = 134;

struct PaneInfo {
  int id;
  std::string_view title;
  int toggleCommand;          // 0 when no command shows it
  std::string_view menuText;  // the View menu's item, with its access key
  DockSide side;
  bool shownAtFirst = false;  // before any stored arrangement of the bars says otherwise
};

struct ToolBarInfo {
  int resource;
  std::string_view title;
  int toggleCommand;
  std::string_view menuText;      // the View menu's item, with its access key
  std::span<const int> commands;  // 0 for a separator
};

// In the order the window makes them.
std::span<const PaneInfo> Panes();
std::span<const ToolBarInfo> ToolBars();
// The title of a pane, which also names what the pane shows for a screen reader.
std::string_view PaneTitle(int id);

}  // namespace kavolt::editor
