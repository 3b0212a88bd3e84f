// The C formats of the string methods, checked against the kinds of their arguments so that a
// script's format can never read an argument that it was not given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/nubo/element.h"

namespace kavolt::value {

// Formats as printf does. Fails when an argument is absent or of another kind than its conversion
// takes, and for %n. Arguments that are left over are ignored.
std::optional<std::string> FormatAsPrintf(std::string_view format,
                                          std::span<const nubo::NativeArgument> arguments);

}  // namespace kavolt::value
