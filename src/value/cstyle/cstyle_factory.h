// The factory of the C-style values.
#pragma once

#include "value/module.h"

namespace kavolt::value {

// A scalar, array or bit field of the element type in `typeWord`; null for any other type.
ValuePtr CreateCStyleValue(TypeCode typeWord, abi::Word source, std::int32_t countOrBits);

}  // namespace kavolt::value
