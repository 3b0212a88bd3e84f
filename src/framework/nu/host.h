// What one object library keeps for all its members: the link to the host and the error log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "coreutil/host_link.h"

namespace kavolt::nu {

namespace detail {
inline coreutil::HostLink hostLink;
}

// The host of the latest call; not connected before the first.
inline const coreutil::HostLink& Host() { return detail::hostLink; }

// The codes that the framework itself logs.
enum class NuError : std::int32_t {
  ColumnUnusable = 777,
  WorksheetUnbound = 779,
  TooManyArguments = 900,
  BadArgument = 901,
  DataUnbound = 1000,
};

struct NuErrorEntry {
  std::int32_t code = 0;
  std::string text;
};

inline constexpr std::size_t kErrorLogSize = 10;

// Adds to the ring of the last errors and sets the last error number.
void LogScriptError(std::int32_t code, std::string_view text);

// Empties the ring, but keeps the last error number.
void ClearErrorLog();

bool HasLoggedError();
std::int32_t LastErrorId();

// The ring from its newest entry to its oldest; those never used are empty.
std::array<NuErrorEntry, kErrorLogSize> ErrorLog();

// Words for the user, which the host gets should the current call fail. The latest count.
void ExplainFailure(std::int32_t code, std::string_view reason);
std::optional<NuErrorEntry> TakeExplanation();

}  // namespace kavolt::nu
