// Esc stops a long run of the fitter: while the run lasts, the stop checks let the window take
// the user's keys, at most every tenth of a second, and everything but Esc waits.
#pragma once

namespace kavolt::fit::ui {

// `running` begins or ends watching.
void WatchForEscape(bool running);

}  // namespace kavolt::fit::ui
