// Keeps the shares of the docking panes that stand side by side in one area of the window: a pane
// shown again takes back its share, and none is squeezed below the row's minimum.
#pragma once

class QMainWindow;

namespace kavolt::editor::ui {

// Watches every docking pane of the window from now on.
void KeepDockRowsInProportion(QMainWindow& window);

}  // namespace kavolt::editor::ui
