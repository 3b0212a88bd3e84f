// What the fitter keeps in the application between its calls.
#pragma once

#include <string>

#include "abi/host.h"

namespace kavolt::core {

struct FitterState {
  // The fitter's own object.
  void* object = nullptr;
  // What the fitter's window shows: its page (null when none) and the tip of the tool-bar button
  // under the pointer (empty when none).
  abi::Word page = 0;
  std::string tip;
};

}  // namespace kavolt::core
