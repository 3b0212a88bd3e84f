// Whether windows can be opened: only in a process that made a QApplication. Elsewhere (scrivel,
// the tests without windows) a component keeps its windowless behaviour.
#pragma once

namespace kavolt::platform::ui {

bool WindowsAvailable();

}  // namespace kavolt::platform::ui
