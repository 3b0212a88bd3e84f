#include "fit/engine/library/host_services.h"

#include "platform/text.h"

namespace kavolt::fit {

using abi::Request;

std::vector<std::string> SplitArgs(const HostLink& host, std::string_view text) {
  char buffer[abi::kTextCapacity];
  const abi::Word count = host.Send(Request::SplitArguments, buffer, std::string(text).c_str());
  std::vector<std::string> arguments;
  for (const char* next = buffer; std::ssize(arguments) < count;) {
    next += arguments.emplace_back(next).size() + 1;
  }
  return arguments;
}

bool IsHostVariableName(const HostLink& host, std::string_view name) {
  return host.Send(Request::IsSystemVariable, platform::ToUpper(name).c_str()) > 0;
}

std::optional<std::filesystem::path> LocateFile(const HostLink& host,
                                                const std::filesystem::path& relative) {
  return host.AskText(Request::LocateFile, relative.c_str());
}

bool Fail(const HostLink& host, std::string_view reason) {
  host.ReportFailure(0, reason);
  return false;
}

}  // namespace kavolt::fit
