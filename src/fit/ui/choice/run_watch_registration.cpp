// Part of the plug-in: the session's runs stop on Esc.

#include "fit/pages/session_page.h"
#include "fit/ui/escape_stop.h"

namespace kavolt::fit::ui {
namespace {

const bool registered = (SetRunWatch(WatchForEscape), true);

}  // namespace
}  // namespace kavolt::fit::ui
