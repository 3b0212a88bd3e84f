// The factory of the matrices.
#pragma once

#include "framework/nubo/call_frame.h"

namespace kavolt::value {

// Null for an element type that has no matrix or an impossible number of layers. The frame, if
// there is one, holds the arguments of the declaration; what they fail to do is left undone.
nubo::ValuePtr CreateMatrixValue(nubo::TypeCode typeWord, nubo::CCallFrame* frame, int layerCount);

}  // namespace kavolt::value
