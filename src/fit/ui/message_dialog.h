// The fitter's modal "Attention!" dialog, for its questions and notices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/pages/message_dialog.h"

class QWidget;

namespace kavolt::fit::ui {

// Runs the dialog and answers the number (from 1) of the button pressed, or 0 when it was closed
// otherwise. The parent and the application's other windows are disabled while it runs.
int RunMessageDialog(QWidget* parent, const MessageDialog& dialog);

// The index of the button chosen; none for Cancel.
std::optional<int> AskAttention(QWidget* parent, std::string question,
                                const std::vector<std::string_view>& buttons);
void InformAttention(QWidget* parent, std::string message);

}  // namespace kavolt::fit::ui
