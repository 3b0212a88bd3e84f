// The patcher's messages are of no interest to a fuzz target: it counts its errors only.
#pragma once

#include <string_view>

#include "patch/reporter.h"

namespace kavolt::fuzz {

class QuietReporter : public patch::Reporter {
 public:
  void Error(std::string_view) override { ++errors; }
  void Warning(std::string_view) override {}
  int errors = 0;
};

}  // namespace kavolt::fuzz
