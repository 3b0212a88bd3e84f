// The one place where a declaration's type word becomes a series, local or bound, so that the
// value library's factory need not know the series' classes.
#pragma once

#include <cstdint>

#include "value/module.h"

namespace kavolt::value {

// The series that the type word names, initialised from the frame if there is one. Null if the word
// names no series.
ValuePtr CreateSeriesValue(TypeCode typeWord, CCallFrame* frame, std::int32_t blocks);

}  // namespace kavolt::value
