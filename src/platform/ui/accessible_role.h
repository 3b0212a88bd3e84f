// The role that a screen reader is told for a widget whose kind says too little: a dialog that
// alerts, a decorative line or box that is no window.
#pragma once

#include <QAccessible>

class QWidget;

namespace kavolt::platform::ui {

// Before the widget is shown: the bus reports it with `role` from then on.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

}  // namespace kavolt::platform::ui
