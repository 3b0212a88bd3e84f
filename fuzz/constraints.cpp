// Reads a constraint text, and projects a point onto whatever system it gives.

#include "fit/engine/numerics/constraints.h"

#include <cstdlib>

#include "coreutil/number_text.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  using fit::FitError;
  constexpr std::size_t kMaxRows = 32;  // The projection's cost grows with the fourth power.
  const std::string names[] = {"a", "b", "c", "fixed"};
  const double values[] = {1, -2.5, 0, 4};
  const int varying[] = {0, 1, 2};

  auto parsed = fit::ParseConstraints(platform::AsText({data, size}), names, coreutil::ParseNumber);
  if (parsed.error != FitError::None || parsed.rows.size() > kMaxRows) return 0;
  fit::LinearConstraints system;
  system.Assign(std::move(parsed.rows));
  if (system.ReduceConstraints(values, varying) != FitError::None) return 0;
  fuzz::Accepted();

  fit::Vector point(values, values + std::size(varying));
  const bool enforced = system.EnforceConstraints(point) == FitError::None;
  if (enforced && system.CheckConstraints(point) != FitError::None) std::abort();
  return 0;
}
