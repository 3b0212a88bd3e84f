// The screen reader's view of a kind of widget of our own: the toolkit asks each installed factory
// for every object that it meets, so a factory is installed once, whichever window asks first.
#pragma once

#include <QAccessible>

namespace kavolt::platform::ui {

// Installs `factory` unless it is installed already; a window calls it each time one is made.
void InstallAccessibleFactory(QAccessible::InterfaceFactory factory);

}  // namespace kavolt::platform::ui
