// The frame that a window manager gives a dialog.
#pragma once

class QWidget;

namespace kavolt::platform::ui {

// A title and a close box, and no minimise or maximise button: a dialog is neither left on the
// task bar nor stretched over the screen. Without these hints the window manager chooses, and
// gives it the buttons of a main window.
void ShowAsDialog(QWidget& dialog);

}  // namespace kavolt::platform::ui
