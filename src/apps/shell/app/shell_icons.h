// The application's icons, drawn here: 480 the application, 500 to 508 the kinds of document,
// and the pictures of tool bar 480.
#pragma once

#include <QIcon>
#include <QString>

namespace kavolt::shell {

QIcon ShellIcon(int id);

// The picture of a button of the tool bar, by the start of its label; null for one without.
QIcon ToolBarIcon(const QString& label);

}  // namespace kavolt::shell
