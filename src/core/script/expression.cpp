#include "core/script/expression.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <span>

#include "abi/missing.h"
#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/scanner.h"
#include "coreutil/number_text.h"
#include "platform/exponential.h"
#include "platform/integers.h"

namespace kavolt::core {
namespace {

using platform::EqualsNoCase;
using Unary = double (*)(double);
using Binary = double (*)(double, double);

bool Holds(double value) { return value < 0 || value > 0; }
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// pow would turn a missing base or exponent into 1.
double Power(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::pow(a, b); }

struct Function {
  std::string_view name;
  Unary apply;
};

constexpr Function kFunctions[] = {
    {"abs", std::fabs},  {"sqrt", std::sqrt}, {"exp", Exp},        {"ln", std::log},
    {"log", std::log10}, {"sin", std::sin},   {"cos", std::cos},   {"tan", std::tan},
    {"asin", std::asin}, {"acos", std::acos}, {"atan", std::atan}, {"sinh", std::sinh},
    {"cosh", std::cosh}, {"tanh", std::tanh}, {"erf", std::erf},   {"int", std::trunc},
};

struct Relation {
  std::string_view symbol;
  Binary apply;
};

constexpr Relation kEqualities[] = {
    {"==", [](double a, double b) -> double { return Same(a, b); }},
    {"!=", [](double a, double b) -> double { return !Same(a, b); }},
};

constexpr Relation kOrderings[] = {
    {"<=", [](double a, double b) -> double { return a <= b; }},
    {">=", [](double a, double b) -> double { return a >= b; }},
    {"<", [](double a, double b) -> double { return a < b; }},
    {">", [](double a, double b) -> double { return a > b; }},
};

Unary FindFunction(std::string_view name) {
  for (const Function& function : kFunctions) {
    if (EqualsNoCase(function.name, name)) return function.apply;
  }
  return nullptr;
}

}  // namespace

bool IsExpressionFunction(std::string_view name) { return FindFunction(name) != nullptr; }

double Exp(double x) { return platform::Exponential(x); }

// Recursive descent, with one function for each level of precedence.
class ExpressionCompiler {
 public:
  ExpressionCompiler(Core& core, std::string_view text, VariableTable& variables,
                     Expression& target)
      : core_(core),
        variables_(variables),
        input_(text),
        target_(target),
        code_(target.code_),
        sources_(target.sources_),
        earlier_(target.earlier_) {}

  void Compile() {
    Disjunction();
    input_.ExpectEnd();
    code_.push_back({.operation = End});
    const void* const* steps = nullptr;
    target_.Run(&steps);
    for (Instruction& step : code_) step.code = steps[static_cast<std::size_t>(step.operation)];
  }

 private:
  using Instruction = Expression::Instruction;
  using Level = void (ExpressionCompiler::*)();
  using enum Expression::Operation;

  void Disjunction() { Logical("||", SkipIfTrue, &ExpressionCompiler::Conjunction); }
  void Conjunction() { Logical("&&", SkipIfFalse, &ExpressionCompiler::Equality); }
  void Equality() { Relations(kEqualities, &ExpressionCompiler::Ordering); }
  void Ordering() { Relations(kOrderings, &ExpressionCompiler::Sum); }
  void Sum() { Arithmetic("+", Add, "-", Subtract, &ExpressionCompiler::Product); }
  void Product() { Arithmetic("*", Multiply, "/", Divide, &ExpressionCompiler::Signed); }

  void Logical(std::string_view symbol, Expression::Operation skip, Level operand) {
    (this->*operand)();
    while (input_.Take(symbol)) {
      const std::size_t jump = code_.size();
      Combine({.operation = skip});
      (this->*operand)();
      code_[jump].position = code_.size();
      Fix();  // the jump lands on the next step, which must stay where it is
      Apply([](double value) -> double { return Holds(value); });
    }
  }

  void Relations(std::span<const Relation> relations, Level operand) {
    (this->*operand)();
    for (;;) {
      const auto relation = std::ranges::find_if(
          relations, [&](const Relation& each) { return input_.Take(each.symbol); });
      if (relation == relations.end()) return;
      (this->*operand)();
      Combine({.operation = Binary, .binary = relation->apply});
    }
  }

  void Arithmetic(std::string_view symbol, Expression::Operation operation,
                  std::string_view inverseSymbol, Expression::Operation inverse, Level operand) {
    (this->*operand)();
    for (bool direct; (direct = input_.Take(symbol)) || input_.Take(inverseSymbol);) {
      const std::size_t left = code_.size() - 1;
      const bool isConstantLeft = IsRewritable(Constant);
      const bool isVariableLeft = IsRewritable(Load);
      const std::size_t sources = sources_.size();
      (this->*operand)();
      const Expression::Operation combined = direct ? operation : inverse;
      // A lone constant or variable on the right joins the operation instead.
      const bool joins = left + 2 == code_.size() && (IsRewritable(Constant) || IsRewritable(Load));
      const bool movable = !joins && fixed_ <= left;
      if (movable && isConstantLeft && combined != inverse) {
        MoveConstantRight(left, combined);
      } else if (movable && isVariableLeft && sources_.size() == sources) {
        MoveVariableRight(left, combined);
      } else {
        CombineArithmetic(combined);
      }
    }
  }

  // 2*f is f*2 to the last bit, and so it needs no step of its own for the 2. No jump lands in f,
  // so f can move.
  void MoveConstantRight(std::size_t left, Expression::Operation operation) {
    const double constant = code_[left].constant;
    code_.erase(code_.begin() + static_cast<std::ptrdiff_t>(left));
    --height_;
    Replace({.operation = WithConstant(operation), .constant = constant});
  }

  // v+f is f+v to the last bit, and v-f and v/f have steps of their own, so the variable needs no
  // step of its own either where f asks for nothing that could change it. It is then read after f;
  // where names are unknown, the steps of f still report the first of them in the text.
  void MoveVariableRight(std::size_t left, Expression::Operation operation) {
    const Instruction load = code_[left];
    code_.erase(code_.begin() + static_cast<std::ptrdiff_t>(left));
    --height_;
    for (auto step = code_.begin() + static_cast<std::ptrdiff_t>(left); step != code_.end();
         ++step) {
      if (ReadsVariables(step->operation)) NoteEarlier(*step, load.variable);
    }
    Replace({.operation = WithVariableLeft(operation),
             .earlier = load.earlier,
             .variable = load.variable});
  }

  static bool ReadsVariables(Expression::Operation operation) {
    return operation == Load || (operation >= AddVariable && operation <= VariableDivideVariable);
  }

  // The variable comes first in the text, before those that the step already lists.
  void NoteEarlier(Instruction& step, const Variable* variable) {
    if (step.earlier == 0) {
      earlier_.emplace_back();
      step.earlier = static_cast<std::uint32_t>(earlier_.size());
    }
    std::vector<const Variable*>& earlier = earlier_[step.earlier - 1];
    earlier.insert(earlier.begin(), variable);
  }

  // A constant or a variable on the right joins the operation, and two constants are one.
  void CombineArithmetic(Expression::Operation operation) {
    if (const auto right = TakeConstant()) {
      if (const auto left = TakeConstant())
        return Push(ConstantOf(Arithmetic(operation, *left, *right)));
      Replace({.operation = WithConstant(operation), .constant = *right});
      return JoinVariable();
    }
    if (IsRewritable(Load)) {
      const Instruction load = code_.back();
      Drop();
      Replace({.operation = WithVariable(operation),
               .earlier = load.earlier,
               .variable = load.variable});
      return JoinVariable();
    }
    Combine({.operation = operation});
  }

  // A variable just before the operation with a constant or a variable that follows it joins the
  // operation too. Both steps read their variables in the same place of the text.
  void JoinVariable() {
    const std::size_t last = code_.size() - 1;
    if (last < fixed_ + 1 || code_[last - 1].operation != Load) return;
    const Instruction operation = code_.back();
    code_.pop_back();
    Instruction& joined = code_.back();
    joined.operation = WithVariableBefore(operation.operation);
    if (operation.operation <= DivideConstant) {
      joined.right.constant = operation.constant;
    } else {
      joined.right.variable = operation.variable;
    }
  }

  static double Arithmetic(Expression::Operation operation, double a, double b) {
    switch (operation) {
      case Add:
        return a + b;
      case Subtract:
        return a - b;
      case Multiply:
        return a * b;
      default:
        return a / b;
    }
  }

  static Expression::Operation WithConstant(Expression::Operation operation) {
    constexpr Expression::Operation kForms[] = {AddConstant, SubtractConstant, MultiplyConstant,
                                                DivideConstant};
    return kForms[static_cast<int>(operation) - static_cast<int>(Add)];
  }

  static Expression::Operation WithVariable(Expression::Operation operation) {
    constexpr Expression::Operation kForms[] = {AddVariable, SubtractVariable, MultiplyVariable,
                                                DivideVariable};
    return kForms[static_cast<int>(operation) - static_cast<int>(Add)];
  }

  // The same with the variable on the left.
  static Expression::Operation WithVariableLeft(Expression::Operation operation) {
    constexpr Expression::Operation kForms[] = {AddVariable, SubtractFromVariable, MultiplyVariable,
                                                DivideVariableBy};
    return kForms[static_cast<int>(operation) - static_cast<int>(Add)];
  }

  // An operation with a constant or a variable, joined to the variable before it.
  static Expression::Operation WithVariableBefore(Expression::Operation operation) {
    constexpr Expression::Operation kForms[] = {VariableAddConstant,      VariableSubtractConstant,
                                                VariableMultiplyConstant, VariableDivideConstant,
                                                VariableAddVariable,      VariableSubtractVariable,
                                                VariableMultiplyVariable, VariableDivideVariable};
    return kForms[static_cast<int>(operation) - static_cast<int>(AddConstant)];
  }

  void Signed() {
    const NestingGuard guard(nesting_);
    if (input_.Take("-")) {
      Signed();
      if (const auto constant = TakeConstant()) return Push(ConstantOf(-*constant));
      Replace({.operation = Negate});
    } else if (input_.Take("!")) {
      Signed();
      Apply([](double value) -> double { return !Holds(value); });
    } else if (input_.Take("+")) {
      Signed();
    } else {
      Primary();
      if (!input_.Take("^")) return;
      Signed();
      Raise();
    }
  }

  void Raise() {
    const auto exponent = TakeConstant();
    if (exponent && *exponent == 2) {
      if (const auto base = TakeConstant()) return Push(ConstantOf(*base * *base));
      Replace({.operation = Square});
      return;
    }
    if (exponent) {
      if (const auto base = TakeConstant()) return Push(ConstantOf(Power(*base, *exponent)));
      Push(ConstantOf(*exponent));
    }
    Combine({.operation = Binary, .binary = Power});
  }

  void Primary() {
    std::string_view rest = input_.Rest();
    if (const auto number = coreutil::TakeNumber(rest)) {
      const std::string_view written = input_.Rest().substr(0, input_.Rest().size() - rest.size());
      // A number written beyond the range of doubles is no value, where it would become missing.
      if (const auto beyond = coreutil::BeyondDoubles(written)) Fail("{}", *beyond);
      input_.Skip(written.size());
      return Push(ConstantOf(MachineValue(*number)));
    }
    if (input_.Take("(")) return Enclosed(")");
    const std::string name(input_.TakeName());
    if (name.empty()) input_.FailHere();
    if (IsMemberName(name)) return Member(name);
    if (input_.Take("(")) return Call(name);
    if (input_.Take("[")) return Cell(name);
    if (EqualsNoCase(name, "pi")) return Push(ConstantOf(std::numbers::pi));
    Push({.operation = Load, .variable = &variables_[name]});
  }

  void Enclosed(std::string_view close) {
    Disjunction();
    input_.Expect(close);
  }

  void Call(const std::string& name) {
    if (EqualsNoCase(name, "size")) return Size(std::string(input_.TakeUpTo(')')));
    if (EqualsNoCase(name, "exist")) return Exist(std::string(input_.TakeUpTo(')')));
    if (EqualsNoCase(name, "pow")) {
      Enclosed(",");
      Enclosed(")");
      return Raise();
    }
    const auto function = FindFunction(name);
    if (function == nullptr) Fail("unknown function {}", name);
    Enclosed(")");
    Apply(function);
  }

  void Size(const std::string& name) {
    PushSource([&core = core_, name](double) -> double {
      if (IsMemberName(name)) return core.Objects().Count(name);
      return core.Script().RequireDataset(name).Rows().end;
    });
  }

  // The kind of a window, 1 for a dataset, or 0.
  void Exist(const std::string& name) {
    PushSource([&project = core_.GetProject(), name](double) -> double {
      if (const Window* window = project.FindWindow(name)) return static_cast<int>(window->Kind());
      return project.Datasets().Find(name) != nullptr;
    });
  }

  void Cell(const std::string& name) {
    Enclosed("]");
    Replace({.operation = Index, .position = sources_.size()});
    sources_.push_back([&core = core_, name](double index) {
      return core.Script().RequireDataset(name).Number(RowOfIndex(index));
    });
  }

  void Member(const std::string& name) {
    ObjectTable& objects = core_.Objects();
    if (!input_.Take("("))
      return PushSource([&objects, name](double) { return objects.Number(name); });
    const std::string arguments(input_.TakeUpTo(')'));
    PushSource([&objects, name, arguments](double) { return objects.Run(name, arguments); });
  }

  void PushSource(Expression::Source source) {
    Push({.operation = Fetch, .position = sources_.size()});
    sources_.push_back(std::move(source));
  }

  // The three kinds of instruction: those that add a value, replace it, and take one away. The
  // count of values is what the machine's stack holds.
  void Push(Instruction instruction) {
    if (++height_ >= Expression::kStackSize) Fail("nested too deeply");
    code_.push_back(instruction);
  }

  void Replace(Instruction instruction) { code_.push_back(instruction); }

  void Combine(Instruction instruction) {
    --height_;
    code_.push_back(instruction);
  }

  // A function of a constant is worked out once, here, with the same arithmetic.
  void Apply(double (*function)(double)) {
    if (const auto constant = TakeConstant()) return Push(ConstantOf(function(*constant)));
    Replace({.operation = Unary, .unary = function});
  }

  static Instruction ConstantOf(double value) { return {.operation = Constant, .constant = value}; }

  // The last step, if it is of that kind and no jump lands on or behind it.
  bool IsRewritable(Expression::Operation operation) const {
    return code_.size() > fixed_ && code_.back().operation == operation;
  }

  std::optional<double> TakeConstant() {
    if (!IsRewritable(Constant)) return std::nullopt;
    const double value = code_.back().constant;
    Drop();
    return value;
  }

  void Drop() {
    --height_;
    code_.pop_back();
  }

  void Fix() { fixed_ = code_.size(); }

  Core& core_;
  VariableTable& variables_;
  Scanner input_;
  const Expression& target_;
  std::vector<Instruction>& code_;
  std::vector<Expression::Source>& sources_;
  std::vector<std::vector<const Variable*>>& earlier_;
  int nesting_ = 0;
  int height_ = 0;
  std::size_t fixed_ = 0;  // the steps before it are never rewritten
};

Expression::Expression(Core& core, std::string_view text)
    : Expression(core, text, core.Script().Variables()) {}

Expression::Expression(Core& core, std::string_view text, VariableTable& variables) {
  ExpressionCompiler(core, text, variables, *this).Compile();
  blocks_ = BlockProgram::Of(*this);
}

inline double Expression::Read(const Instruction& step, const Variable& variable) const {
  if (!variable.IsDefined()) FailUnknown(step, variable);
  return MachineValue(variable.Get());
}

void Expression::FailUnknown(const Instruction& step, const Variable& variable) const {
  if (step.earlier != 0) {
    for (const Variable* before : earlier_[step.earlier - 1]) {
      if (!before->IsDefined()) Fail("unknown name {}", before->Name());
    }
  }
  Fail("unknown name {}", variable.Name());
}

// Each step ends in a jump of its own to the code of the next, which the processor predicts far
// better than one jump that serves them all, and no step asks whether it is the last. The jump to
// an address held in a variable is an extension of GNU C++, which g++ and clang both have: the
// same machine as a switch in a loop, in standard C++, takes 191 instructions per evaluation of the
// formula bench's Gauss peak where this takes 140 (callgrind), so the extension stays, and the
// build says so where it turns the others off.
//
// The stack is not checked here: the compiler counts the height of every program as it emits it
// (ExpressionCompiler::Push) and refuses one that would not fit.
#define KAVOLT_NEXT_STEP goto*(step = next++)->code

double Expression::Run(const void* const** steps) const {
  // In the order of Operation.
  static const void* const kSteps[] = {
      &&constant,
      &&load,
      &&fetch,
      &&index,
      &&unary,
      &&binary,
      &&negate,
      &&square,
      &&add,
      &&subtract,
      &&multiply,
      &&divide,
      &&addConstant,
      &&subtractConstant,
      &&multiplyConstant,
      &&divideConstant,
      &&addVariable,
      &&subtractVariable,
      &&multiplyVariable,
      &&divideVariable,
      &&subtractFromVariable,
      &&divideVariableBy,
      &&variableAddConstant,
      &&variableSubtractConstant,
      &&variableMultiplyConstant,
      &&variableDivideConstant,
      &&variableAddVariable,
      &&variableSubtractVariable,
      &&variableMultiplyVariable,
      &&variableDivideVariable,
      &&skipIfFalse,
      &&skipIfTrue,
      &&end,
  };
  static_assert(std::size(kSteps) == static_cast<std::size_t>(Operation::End) + 1);
  if (steps != nullptr) {
    *steps = kSteps;
    return 0;
  }

  double stack[kStackSize];
  double* below = stack;  // The top of the stack is kept apart, in a register.
  double top = 0;
  const Instruction* next = code_.data();
  const Instruction* step = nullptr;
  KAVOLT_NEXT_STEP;

constant:
  *below++ = std::exchange(top, step->constant);
  KAVOLT_NEXT_STEP;
load:
  *below++ = std::exchange(top, Read(*step, *step->variable));
  KAVOLT_NEXT_STEP;
fetch:
  *below++ = top;  // and on as for a cell, but the source leaves its argument unused
index:
  top = MachineValue(sources_[step->position](top));
  KAVOLT_NEXT_STEP;
unary:
  top = step->unary(top);
  KAVOLT_NEXT_STEP;
binary:
  top = step->binary(*--below, top);
  KAVOLT_NEXT_STEP;
negate:
  top = -top;
  KAVOLT_NEXT_STEP;
square:
  top *= top;
  KAVOLT_NEXT_STEP;
add:
  top = *--below + top;
  KAVOLT_NEXT_STEP;
subtract:
  top = *--below - top;
  KAVOLT_NEXT_STEP;
multiply:
  top = *--below * top;
  KAVOLT_NEXT_STEP;
divide:
  top = *--below / top;
  KAVOLT_NEXT_STEP;
addConstant:
  top += step->constant;
  KAVOLT_NEXT_STEP;
subtractConstant:
  top -= step->constant;
  KAVOLT_NEXT_STEP;
multiplyConstant:
  top *= step->constant;
  KAVOLT_NEXT_STEP;
divideConstant:
  top /= step->constant;
  KAVOLT_NEXT_STEP;
addVariable:
  top += Read(*step, *step->variable);
  KAVOLT_NEXT_STEP;
subtractVariable:
  top -= Read(*step, *step->variable);
  KAVOLT_NEXT_STEP;
multiplyVariable:
  top *= Read(*step, *step->variable);
  KAVOLT_NEXT_STEP;
divideVariable:
  top /= Read(*step, *step->variable);
  KAVOLT_NEXT_STEP;
subtractFromVariable:
  top = Read(*step, *step->variable) - top;
  KAVOLT_NEXT_STEP;
divideVariableBy:
  top = Read(*step, *step->variable) / top;
  KAVOLT_NEXT_STEP;
// The left variable is read first, so that an unknown name is reported in the order of the text.
variableAddConstant:
  *below++ = std::exchange(top, Read(*step, *step->variable) + step->right.constant);
  KAVOLT_NEXT_STEP;
variableSubtractConstant:
  *below++ = std::exchange(top, Read(*step, *step->variable) - step->right.constant);
  KAVOLT_NEXT_STEP;
variableMultiplyConstant:
  *below++ = std::exchange(top, Read(*step, *step->variable) * step->right.constant);
  KAVOLT_NEXT_STEP;
variableDivideConstant:
  *below++ = std::exchange(top, Read(*step, *step->variable) / step->right.constant);
  KAVOLT_NEXT_STEP;
variableAddVariable:
  *below++ = std::exchange(top, Read(*step, *step->variable));
  top += Read(*step, *step->right.variable);
  KAVOLT_NEXT_STEP;
variableSubtractVariable:
  *below++ = std::exchange(top, Read(*step, *step->variable));
  top -= Read(*step, *step->right.variable);
  KAVOLT_NEXT_STEP;
variableMultiplyVariable:
  *below++ = std::exchange(top, Read(*step, *step->variable));
  top *= Read(*step, *step->right.variable);
  KAVOLT_NEXT_STEP;
variableDivideVariable:
  *below++ = std::exchange(top, Read(*step, *step->variable));
  top /= Read(*step, *step->right.variable);
  KAVOLT_NEXT_STEP;
skipIfFalse:
  if (Holds(top)) {
    top = *--below;
  } else {
    next = code_.data() + step->position;
  }
  KAVOLT_NEXT_STEP;
skipIfTrue:
  if (Holds(top)) {
    next = code_.data() + step->position;
  } else {
    top = *--below;
  }
  KAVOLT_NEXT_STEP;
end:
  return std::isfinite(top) ? top : kMissingValue;
}

#undef KAVOLT_NEXT_STEP

bool Expression::IsTrue() const { return Holds(MachineValue(Evaluate())); }

bool IsBuiltInName(std::string_view name) {
  return FindFunction(name) != nullptr || EqualsNoCase(name, "pi") || EqualsNoCase(name, "pow") ||
         EqualsNoCase(name, "size") || EqualsNoCase(name, "exist");
}

int RowOfIndex(double index) { return index >= 1 ? platform::SaturateTo<int>(index) - 1 : -1; }

}  // namespace kavolt::core
