// The arithmetic of complex elements.
#pragma once

#include "value/module.h"

namespace kavolt::value {

// target op operand, for the four basic operators and the power. An operand with one part missing
// acts on the other part as a real number.
Complex CombineComplex(Complex target, Complex operand, OpCode code);

}  // namespace kavolt::value
