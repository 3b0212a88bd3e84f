// An expression evaluated for many values of one variable at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/script/variables.h"

namespace kavolt::core {

class Expression;

// The stack machine's program as operations on values, each worked out for a block of points in
// one loop, with what does not change from point to point worked out once. Every operation is the
// machine's own arithmetic on the same numbers in the same order, so each point gets the bits that
// an evaluation of it alone gives.
class BlockProgram {
 public:
  // None for a program that jumps or asks for anything but variables.
  static std::unique_ptr<const BlockProgram> Of(const Expression& expression);

  // Values once more with the variables that stand for the number at `place` reading `value`.
  struct Shift {
    const double* place;
    double value;
    double* values;
  };

  // Whether every variable that the program reads is defined, as evaluating it requires.
  bool ReadsDefinedVariables() const;

  // y[i] is what the expression gives where `variable` holds x[i], and each shift's values the
  // same with its place read as its value. Requires ReadsDefinedVariables().
  void Evaluate(const Variable& variable, std::span<const double> x, double* y,
                std::span<const Shift> shifts) const;

  // The operations that a value can come from: the machine's steps, each with its left and right
  // operand (a unary step has only the left).
  enum class Kind : std::uint8_t {
    Constant,
    Load,
    Unary,
    Exponential,
    Binary,
    Negate,
    Add,
    Subtract,
    Multiply,
    Divide
  };

  struct Value {
    Kind kind;
    int left = 0, right = 0;  // earlier values
    union {
      double constant;
      const Variable* variable;
      double (*unary)(double);
      double (*binary)(double, double);
    };
  };

 private:
  class Run;

  std::vector<Value> values_;  // the last is the result
};

}  // namespace kavolt::core
