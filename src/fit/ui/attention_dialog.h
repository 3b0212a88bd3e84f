// The fitter's modal "Attention!" dialog, for its questions and notices.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/pages/attention_message.h"

class QWidget;

namespace kavolt::fit::ui {

// Runs the dialog and answers the number (from 1) of the button pressed, or 0 when it was closed
// otherwise. The parent and the application's other windows are disabled while it runs.
int RunMessageDialog(QWidget* parent, const MessageDialog& dialog);

// The fitter's message with `count` buttons: the number of the one pressed, or `count` itself,
// showing nothing, when it is not 1, 2 or 3.
int ShowFitterMessageDialog(QWidget* parent, int count, std::string_view format,
                            const std::array<const char*, 3>& arguments,
                            const std::array<const char*, 3>& captions);

// The index of the button chosen; none for Cancel.
std::optional<int> AskAttention(QWidget* parent, std::string question,
                                const std::vector<std::string_view>& buttons);
void InformAttention(QWidget* parent, std::string message);

}  // namespace kavolt::fit::ui
