#include "platform/ui/typing_combo.h"

#include <QComboBox>
#include <QLineEdit>

namespace kavolt::platform::ui {

void MakeTypingCombo(QComboBox& combo) {
  combo.setEditable(true);
  combo.setInsertPolicy(QComboBox::NoInsert);
  // Without a completer, Enter also picks an entry only when the text is that entry, case and all.
  combo.setCompleter(nullptr);
  // The typing field that the box makes now is told by the box's name, as a person calls it.
  if (combo.lineEdit() != nullptr && combo.lineEdit()->accessibleName().isEmpty()) {
    combo.lineEdit()->setAccessibleName(combo.accessibleName());
  }
}

}  // namespace kavolt::platform::ui
