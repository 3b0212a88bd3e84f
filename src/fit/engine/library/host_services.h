// Typed forms of the requests about variables, arguments and files that only the fitter sends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/formula_records.h"
#include "coreutil/host_link.h"

namespace kavolt::fit {

using coreutil::HostLink;

// The comma-separated arguments of a method, trimmed and without their quotes.
std::vector<std::string> SplitArgs(const HostLink& host, std::string_view text);

inline bool SetVariable(const HostLink& host, const std::string& name, double value) {
  abi::VariableSetting setting{value};
  return host.Ask(abi::Request::SetVariable, name.c_str(), &setting);
}

inline bool DeclareVariable(const HostLink& host, const std::string& name) {
  return host.Ask(abi::Request::SetVariable, name.c_str());
}

// True for the names that the core uses itself.
bool IsHostVariableName(const HostLink& host, std::string_view name);

// The full path of the file of that name in the core's folders, of which the user's comes first.
std::optional<std::filesystem::path> LocateFile(const HostLink& host,
                                                const std::filesystem::path& relative);

// Tells the user why the current call fails, and answers false.
bool Fail(const HostLink& host, std::string_view reason);

}  // namespace kavolt::fit
