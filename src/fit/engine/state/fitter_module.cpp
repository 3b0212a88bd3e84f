#include "fit/engine/state/fitter_module.h"

namespace kavolt::fit {

FitterModule& FitterModule::Get() {
  static FitterModule module;
  return module;
}

}  // namespace kavolt::fit
