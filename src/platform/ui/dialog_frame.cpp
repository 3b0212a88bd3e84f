#include "platform/ui/dialog_frame.h"

#include <QWidget>

namespace kavolt::platform::ui {

void ShowAsDialog(QWidget& dialog) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
}

}  // namespace kavolt::platform::ui
