#include "platform/ui/typing_combo.h"

#include <QComboBox>

namespace kavolt::platform::ui {

void MakeTypingCombo(QComboBox& combo) {
  combo.setEditable(true);
  combo.setInsertPolicy(QComboBox::NoInsert);
  // Without a completer, Enter also picks an entry only when the text is that entry, case and all.
  combo.setCompleter(nullptr);
}

}  // namespace kavolt::platform::ui
