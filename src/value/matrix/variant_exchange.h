// The exchange of matrix elements with arrays of variants.
#pragma once

#include "platform/safe_array.h"
#include "value/matrix/plane/plane.h"

namespace kavolt::value {

// The first elements of an array, which lie column after column. Numbers wrap into an integer type.
// Ends with a Refusal if there are too few or they do not convert.
CBuffer2D PlaneFromArray(const platform::SafeArray& array, Shape shape, ElementType type);

}  // namespace kavolt::value
