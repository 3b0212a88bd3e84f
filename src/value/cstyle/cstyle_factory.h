// The one place where a declaration's type word becomes a C-style scalar, array or bit field, so
// that the value library's factory need not know their classes.
#pragma once

#include "value/module.h"

namespace kavolt::value {

// A scalar, array or bit field of the element type in `typeWord`; null for any other type.
ValuePtr CreateCStyleValue(TypeCode typeWord, abi::Word source, std::int32_t countOrBits);

}  // namespace kavolt::value
