// Whether windows can be opened: only in a process that made a QApplication. Elsewhere (scrivel,
// the tests without windows) a component keeps its windowless behaviour.
#pragma once

class QWidget;

namespace kavolt::platform::ui {

bool WindowsAvailable();

// The application's main window, which the components' tool windows belong to so that they
// stay above it; null until the application names one, or where there are no windows.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();
// Makes a top-level window the main window's own for the window manager, which keeps it above the
// main window; nothing where there is no main window. Call it before the window first shows.
void KeepAboveMainWindow(QWidget& window);

// The process ends with nobody there to answer (a termination signal): windows close without
// asking, keeping what they hold as well as they can, and say what they did in the log.
void SetEndingUnattended();
bool EndingUnattended();

}  // namespace kavolt::platform::ui
