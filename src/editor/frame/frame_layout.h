// The main window's tool bars and docking panes, the commands that show them, and the commands
// that wait for the debugger, the workspace and the run control.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kavolt::editor {

enum class DockSide { Left, Right, Bottom };

struct PaneInfo {
  int id;
  std::string_view title;
  int toggleCommand;  // 0 when no command shows it
  DockSide side;
  bool shownAtFirst = false;  // before any stored arrangement of the bars says otherwise
};

struct ToolBarInfo {
  int resource;
  std::string_view title;
  int toggleCommand;
  std::span<const int> commands;  // 0 for a separator
};

// In the order the window makes them.
std::span<const PaneInfo> Panes();
std::span<const ToolBarInfo> ToolBars();

}  // namespace kavolt::editor
