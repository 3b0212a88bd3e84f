// The scale of the x axis.

#include <utility>

#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

abi::ScaleMode ExchangeScaleMode(Core& core, Ignored, abi::ScaleMode mode) {
  return std::exchange(core.GetProject().scaleMode, mode);
}

// Every axis of this core is linear, so a value is its own place.
bool ConvertScale(Core&, const double& from, double& to) {
  to = from;
  return true;
}

}  // namespace

void AddAxisRequests(RequestTable& table) {
  using abi::Request;
  table.Add<ExchangeScaleMode>(Request::ExchangeScaleMode);
  table.Add<ConvertScale>(Request::ToAxisScale);
  table.Add<ConvertScale>(Request::FromAxisScale);
}

}  // namespace kavolt::core
