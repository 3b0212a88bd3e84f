// An editable combo box that keeps what a person types. Qt gives such a box a completer that fills
// a typed start out to the first longer entry of its list, so that a folder typed as the start of
// another in the history would become that other.
#pragma once

class QComboBox;

namespace kavolt::platform::ui {

// Makes the box editable, without completion; a typed text that is no entry stays out of the list.
void MakeTypingCombo(QComboBox& combo);

}  // namespace kavolt::platform::ui
