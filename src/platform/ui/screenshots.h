// Pictures of the windows that tests build. When KAVOLT_SCREENSHOTS names a folder, every window
// registered here is saved there as NAME.png each time it shows (a second picture of one name
// gets a number: NAME-2.png). Without it nothing is grabbed.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace kavolt::platform::ui {

bool ScreenshotsWanted();

// Saves the widget as it is drawn now; returns the file written, or empty.
QString SaveScreenshot(QWidget& widget, std::string_view name);

// Grabs the widget whenever it is shown, under the name.
void RegisterForScreenshot(QWidget& widget, std::string_view name);

}  // namespace kavolt::platform::ui
