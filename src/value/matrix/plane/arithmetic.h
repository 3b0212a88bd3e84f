// The element operators over whole planes. The planes of one call have the same element type.
#pragma once

#include "value/matrix/plane/plane.h"

namespace kavolt::value {

void ApplyUnaryFlagsTo(const PlaneView& plane, OperatorWord op);

// False if the type lacks the operator, or if it would divide an integer by zero.
bool CanCombine(const PlaneView& operands, OpCode code);

// For these two there is an operand for each element, or one for them all.
void Combine(const PlaneView& plane, const PlaneView& operands, OpCode code);
bool HoldsForAll(const PlaneView& plane, const PlaneView& operands, OpCode comparison);

// `left` has as many columns as `right` has rows. Each sum runs from its first term to its last,
// under the rules of the element operators.
CBuffer2D MultiplyMatrix(const PlaneView& left, const PlaneView& right);

}  // namespace kavolt::value
