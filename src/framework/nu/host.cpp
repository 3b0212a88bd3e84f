#include "framework/nu/host.h"

#include <algorithm>
#include <utility>

namespace kavolt::nu {
namespace {

std::array<NuErrorEntry, kErrorLogSize> newestFirst;
std::int32_t lastErrorId = 0;
std::optional<NuErrorEntry> explanation;

}  // namespace

void LogScriptError(std::int32_t code, std::string_view text) {
  std::shift_right(newestFirst.begin(), newestFirst.end(), 1);
  newestFirst.front() = {code, std::string(text)};
  lastErrorId = code;
}

void ClearErrorLog() { newestFirst = {}; }

bool HasLoggedError() { return newestFirst.front().code != 0; }

std::int32_t LastErrorId() { return lastErrorId; }

std::array<NuErrorEntry, kErrorLogSize> ErrorLog() { return newestFirst; }

void ExplainFailure(std::int32_t code, std::string_view reason) {
  explanation = {code, std::string(reason)};
}

std::optional<NuErrorEntry> TakeExplanation() { return std::exchange(explanation, std::nullopt); }

}  // namespace kavolt::nu
