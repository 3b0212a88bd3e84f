// The base of the statistics object's methods.
#pragma once

#include <string>

#include "objects/stat/stat_error.h"
#include "objects/stat/stat_properties.h"

namespace kavolt::stat {

// A method of the statistics object. It runs with the host in the scale mode that APPARENT asks
// for, and its result is 0 for success and 1 for failure.
class StatMethod : public nu::NuMethod {
 public:
  explicit StatMethod(StatProperties& owner) : stat_(owner) {}

  bool Run(double& result, nu::NuDLL&) final;
  void AfterRun(nu::NuDLL& owner) final;

 protected:
  // Logs the error, and answers false.
  bool Fail(StatError code, std::string_view reason) const;

  StatProperties& stat_;

 private:
  virtual bool Compute() = 0;

  abi::Word savedHostState_ = 0;
};

}  // namespace kavolt::stat
