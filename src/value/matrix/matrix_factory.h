// The one place where a declaration's type word becomes a matrix of its element type, so that the
// value library's factory need not know the matrices' classes.
#pragma once

#include "framework/nubo/call_frame.h"

namespace kavolt::value {

// Null for an element type that has no matrix or an impossible number of layers. The frame, if
// there is one, holds the arguments of the declaration; what they fail to do is left undone.
nubo::ValuePtr CreateMatrixValue(nubo::TypeCode typeWord, nubo::CCallFrame* frame, int layerCount);

}  // namespace kavolt::value
