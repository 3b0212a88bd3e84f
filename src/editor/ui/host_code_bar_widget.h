// The host code window's bar over its form, placed above the window's panes.
#pragma once

#include <functional>

class QMdiSubWindow;

namespace kavolt::editor::ui {

// Puts the bar at the top of the frame; `done` runs for its Done button, `apply` for Apply.
void AddHostCodeBar(QMdiSubWindow& frame, std::function<void()> done,
                    std::function<void()> apply = {});

}  // namespace kavolt::editor::ui
