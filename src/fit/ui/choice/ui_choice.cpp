// Part of the plug-in: a fit that starts while the application shows windows gets the windows.

#include <QApplication>

#include "fit/ui/fitter_window.h"

namespace kavolt::fit::ui {
namespace {

std::unique_ptr<FitterUi> MakeWindowedUi() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return std::make_unique<WindowedUi>();
}

const bool registered = (SetFitterUiMaker(MakeWindowedUi), true);

}  // namespace
}  // namespace kavolt::fit::ui
