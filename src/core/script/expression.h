#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/script/variables.h"

namespace kavolt::core {

class Core;

// Whether expressions know a function of that name; names ignore case.
bool IsExpressionFunction(std::string_view name);

// An expression, compiled once for a small stack machine. Compiling and evaluating throw
// ScriptError. Inside the machine NaN stands for the missing value, so that it spreads by itself.
class Expression {
 public:
  Expression(Core& core, std::string_view text);

  // With variables other than the script's.
  Expression(Core& core, std::string_view text, VariableTable& variables);

  // A result that is not finite is missing.
  double Evaluate() const;

  // False for 0 and for the missing value.
  bool IsTrue() const;

  // Whether evaluating it asks for nothing beyond variables, so that it cannot run a script.
  bool IsSelfContained() const { return sources_.empty(); }

 private:
  friend class ExpressionCompiler;

  static constexpr int kStackSize = 256;

  enum class Operation : std::uint8_t {
    Constant,
    Load,
    Fetch,
    Index,
    Unary,
    Binary,
    Negate,
    Square,
    Add,
    Subtract,
    Multiply,
    Divide,
    // The same with a constant or a variable as the right operand, which then never goes on the
    // stack: a formula spends most of its steps on such pairs.
    AddConstant,
    SubtractConstant,
    MultiplyConstant,
    DivideConstant,
    AddVariable,
    SubtractVariable,
    MultiplyVariable,
    DivideVariable,
    SkipIfFalse,
    SkipIfTrue,
    End,  // the last step of every program, so that no step has to ask whether it is the last
  };

  struct Instruction {
    Operation operation;
    union {
      double constant;
      const Variable* variable;
      double (*unary)(double);
      double (*binary)(double, double);
      std::size_t position;  // in `sources_` to fetch or index, in `code_` to skip to
    };
  };

  // Cells, sizes and members: what has to be asked for each time. Only a cell uses the argument.
  using Source = std::function<double(double)>;

  std::vector<Instruction> code_;
  std::vector<Source> sources_;
};

// True for pi and the names of the functions.
bool IsBuiltInName(std::string_view name);

// The row that a script's index, which counts from 1, means.
int RowOfIndex(double index);

}  // namespace kavolt::core
