// Top-level windows that a window manager starting at the same moment would lose, mapped again.
#pragma once

class QApplication;

namespace kavolt::platform::ui {

// A window mapped while a window manager is taking the screen can fall between the two: the
// manager takes over the screen after the request to map it went by, and the window stays
// unmapped for good. From this call on, every top-level window that has not been exposed a while
// after it was shown is asked to be mapped again, which a manager that has come meanwhile answers.
// Without a manager, or with one that was there first, the window is exposed at once and nothing
// is asked. Only on X; idempotent.
void MapWindowsThatALateWindowManagerLost(QApplication& application);

}  // namespace kavolt::platform::ui
