#include "platform/ui/dialog_frame.h"

#include <QWidget>

#include "platform/forms/dialog_template.h"

namespace kavolt::platform::ui {
namespace {

Qt::WindowFlags FrameButtons(std::uint32_t style) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if ((style & forms::style::kMinimizeBox) != 0) flags |= Qt::WindowMinimizeButtonHint;
  if ((style & forms::style::kMaximizeBox) != 0) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

void ShowAsDialog(QWidget& dialog, std::uint32_t style) {
  dialog.setWindowFlags(Qt::Dialog | FrameButtons(style));
}

void AskFrameButtons(QWidget& window, std::uint32_t style) {
  window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | FrameButtons(style));
}

}  // namespace kavolt::platform::ui
