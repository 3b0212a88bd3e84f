#include "controls/dialogs.h"

#include <utility>

namespace kavolt::controls {
namespace {

Dialogs* installed = nullptr;

}  // namespace

Dialogs* SetDialogs(Dialogs* dialogs) { return std::exchange(installed, dialogs); }
Dialogs* GetDialogs() { return installed; }

}  // namespace kavolt::controls
