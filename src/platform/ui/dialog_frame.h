// The frame that a window manager gives a dialog.
#pragma once

#include <cstdint>

class QWidget;

namespace kavolt::platform::ui {

// A title and a close box, and a minimise or maximise button only where `style` asks for it
// (forms::style::kMinimizeBox, kMaximizeBox): a dialog is neither left on the task bar nor
// stretched over the screen unless its template says so. Without these hints the window manager
// chooses, and gives it the buttons of a main window.
void ShowAsDialog(QWidget& dialog, std::uint32_t style = 0);

// The same buttons for a window of another type, such as a main window built from a template.
void AskFrameButtons(QWidget& window, std::uint32_t style);

}  // namespace kavolt::platform::ui
