#include "platform/ui/file_dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace kavolt::platform::ui {

void ShowFileColumnsWhole(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>();
  if (details == nullptr) return;
  QHeaderView* header = details->header();
  header->setStretchLastSection(false);
  for (int column = 0; column < header->count(); ++column) {
    header->setSectionResizeMode(
        column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  }
}

}  // namespace kavolt::platform::ui
