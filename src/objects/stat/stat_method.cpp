#include "objects/stat/stat_method.h"

namespace kavolt::stat {

using abi::Request;
using nu::Host;

bool StatMethod::Run(double& result, nu::NuDLL&) {
  const auto mode = stat_.apparent.Value() ? abi::ScaleMode::Apparent : abi::ScaleMode::Plain;
  savedHostState_ = Host().Send(Request::ExchangeScaleMode, nullptr, mode);
  const bool succeeded = Compute();
  result = succeeded ? 0 : 1;
  return succeeded;
}

void StatMethod::AfterRun(nu::NuDLL& owner) {
  Host().Send(Request::ExchangeScaleMode, nullptr, savedHostState_);
  NuMethod::AfterRun(owner);
}

bool StatMethod::Fail(StatError code, std::string_view reason) const {
  LogError(code, reason);
  return false;
}

}  // namespace kavolt::stat
