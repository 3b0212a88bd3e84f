#include "fit/ui/escape_stop.h"

#include <QApplication>
#include <memory>
#include <utility>

#include "coreutil/progress.h"
#include "platform/ui/escape_watch.h"

namespace kavolt::fit::ui {
namespace {

// The checks come once for each point of the data; only every so many look at the clock.
constexpr unsigned kChecksPerClockRead = 1024;

std::unique_ptr<platform::ui::EscapeWatch> watch;
coreutil::StopCheckPump outerPump;  // of a statement that runs the fit

void Pump() {
  if (watch->Pressed()) coreutil::SetStopRequested(true);
}

}  // namespace

void WatchForEscape(bool running) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (running) {
    if (watch != nullptr) return;
    coreutil::SetStopRequested(false);
    watch = std::make_unique<platform::ui::EscapeWatch>();
    outerPump = coreutil::SetStopCheckPump({.take = Pump, .every = kChecksPerClockRead});
    return;
  }
  if (watch == nullptr) return;
  coreutil::SetStopCheckPump(std::exchange(outerPump, {}));
  watch.reset();
  coreutil::SetStopRequested(false);
}

}  // namespace kavolt::fit::ui
