// Compiled expressions and the stack machine that evaluates them.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "abi/missing.h"
#include "core/script/block_program.h"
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
  double Evaluate() const { return Run(nullptr); }

  // False for 0 and for the missing value.
  bool IsTrue() const;

  // Whether evaluating it asks for nothing beyond variables, so that it cannot run a script.
  bool IsSelfContained() const { return sources_.empty(); }

  // The same program for many points at once; null where it jumps or asks for more than variables.
  const BlockProgram* Blocks() const { return blocks_.get(); }

 private:
  friend class ExpressionCompiler;
  friend class BlockProgram;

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
    // A variable as the left operand of a longer right one, read after it.
    SubtractFromVariable,
    DivideVariableBy,
    // A variable that is at once combined with a constant or a variable.
    VariableAddConstant,
    VariableSubtractConstant,
    VariableMultiplyConstant,
    VariableDivideConstant,
    VariableAddVariable,
    VariableSubtractVariable,
    VariableMultiplyVariable,
    VariableDivideVariable,
    SkipIfFalse,
    SkipIfTrue,
    End,  // the last step of every program, so that no step has to ask whether it is the last
  };

  struct Instruction {
    const void* code = nullptr;  // of the step in the machine, once the program is complete
    Operation operation;
    // Where the text reads variables before this step's own that the program reads after it:
    // one more than their list's place in `earlier_`, or 0.
    std::uint32_t earlier = 0;
    union {
      double constant;
      const Variable* variable;
      double (*unary)(double);
      double (*binary)(double, double);
      std::size_t position;  // in `sources_` to fetch or index, in `code_` to skip to
    };
    union {
      double constant;
      const Variable* variable;
    } right{};  // of a variable that is at once combined
  };

  // The machine. Asked for its steps instead, it gives the address of each one's code, in the
  // order of Operation.
  double Run(const void* const** steps) const;

  // The variable's value, with NaN for the missing value.
  double Read(const Instruction& step, const Variable& variable) const;
  [[noreturn, gnu::cold]] void FailUnknown(const Instruction& step, const Variable& variable) const;

  // Cells, sizes and members: what has to be asked for each time. Only a cell uses the argument.
  using Source = std::function<double(double)>;

  std::vector<Instruction> code_;
  std::vector<Source> sources_;
  // The variables that the text names before those of a step, in the order of the text.
  std::vector<std::vector<const Variable*>> earlier_;
  std::shared_ptr<const BlockProgram> blocks_;  // shared by copies, which read the same variables
};

// The machine's number for a value: NaN for the missing value, so that it spreads by itself. The
// missing value is one number, so comparing its bits tells it as the comparison of numbers would,
// and with no step between the units for numbers and for words.
inline double MachineValue(double value) {
  constexpr auto kMissingBits = std::bit_cast<std::uint64_t>(kMissingValue);
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  return std::bit_cast<std::uint64_t>(value) == kMissingBits ? kNan : value;
}

// e^x as expressions take it: the fitting functions' own exponential, which vector code gives for
// many numbers at once to the same bits.
double Exp(double x);

// True for pi and the names of the functions.
bool IsBuiltInName(std::string_view name);

// The row that a script's index, which counts from 1, means.
int RowOfIndex(double index);

}  // namespace kavolt::core
