// The factory of the built-in values: strings, files and variants.
#pragma once

#include <cstdint>

#include "value/module.h"

namespace kavolt::value {

// A string, a string array, a file or a variant; null for any other type. The frame may be null.
ValuePtr CreateBuiltinValue(TypeCode typeWord, const CCallFrame* frame, std::int32_t count);

}  // namespace kavolt::value
