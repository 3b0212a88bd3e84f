// The operators on matrices. Each announces the change that it makes, or ends with a Refusal and
// changes nothing.
#pragma once

#include "value/matrix/layer.h"

namespace kavolt::value {

// What *= with a block does to a matrix that is assigned. To any other it is always elementwise.
enum class Multiplication { Elementwise, MatrixProduct };

// The operand is a single value, which serves every element, or a block: a layer of a matrix or an
// array in a variant. A block gives the layer its size if it is assigned, or if the matrix has not
// been; otherwise it works on the layer's top left corner. A comparison holds if it does for every
// element, and != if any differs.
void OperateFrom(const Layer& layer, OperatorWord op, const ObjectRef& operand,
                 OperatorOptions& options, Multiplication multiplication);

void OperateOnCell(const Layer& layer, Cell cell, OperatorWord op, const ObjectRef& operand);

}  // namespace kavolt::value
