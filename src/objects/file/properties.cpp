#include "objects/file/properties.h"

#include <fmt/format.h>

#include <algorithm>

namespace kavolt::file {

void ErrorState::Report(const Failure& failure) {
  error.SetValue(Number(failure.error));
  if (failure.systemError) sysErr.SetValue(Number(*failure.systemError));
  nu::ExplainFailure(error.Value(), failure.what());
}

bool NuChecked::SetValue(double value) {
  try {
    if (errors_.IsNew()) Check(platform::SaturateTo<std::int32_t>(value));
  } catch (const Failure& failure) {
    errors_.Report(failure);
    return false;
  }
  return NuInt::SetValue(value);
}

void NuBounded::Check(std::int32_t value) const {
  if (value >= 0 && value <= upper_) return;
  throw Failure(kOutOfRange, fmt::format("{} must be from 0 to {}, not {}", name_, upper_, value));
}

void NuDiscrete::Check(std::int32_t value) const {
  if (std::ranges::count(allowed_, value) > 0) return;
  throw Failure(kOutOfRange, fmt::format("{} must be one of {}, not {}", name_,
                                         fmt::join(allowed_, ", "), value));
}

FIO_File& NuHFILE::Current() const {
  if (Value() == kNone) throw Failure(kBadHandle, "there is no current file");
  return files_.Find(Value());
}

}  // namespace kavolt::file
