#include "core/command_line.h"

#include <string_view>

namespace kavolt::core {

bool TakeCoreOption(std::span<char*> arguments, std::size_t& position, CoreOptions& options) {
  const bool hasValue = position + 1 < arguments.size();
  if (std::string_view(arguments[position]) != "--user-dir" || !hasValue) return false;
  options.userFolder = arguments[++position];
  return true;
}

}  // namespace kavolt::core
