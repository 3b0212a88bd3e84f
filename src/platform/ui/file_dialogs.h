// The program's own file dialogs.
#pragma once

class QFileDialog;

namespace kavolt::platform::ui {

// The detail list of `dialog` shows its Size, Type and Date Modified whole, and the name takes
// the room left; a dialog of the desktop's own has no such list and is left as it is.
void ShowFileColumnsWhole(QFileDialog& dialog);

}  // namespace kavolt::platform::ui
