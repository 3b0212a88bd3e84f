#include "core/script/expression.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "abi/missing.h"
#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/scanner.h"
#include "coreutil/number_text.h"
#include "platform/integers.h"

namespace kavolt::core {
namespace {

using platform::EqualsNoCase;
using Unary = double (*)(double);
using Binary = double (*)(double, double);

double Import(double value) { return IsMissing(value) ? NAN : value; }
bool Holds(double value) { return value < 0 || value > 0; }
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// pow would turn a missing base or exponent into 1.
double Power(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : std::pow(a, b); }

struct Function {
  std::string_view name;
  Unary apply;
};

constexpr Function kFunctions[] = {
    {"abs", std::fabs},  {"sqrt", std::sqrt}, {"exp", std::exp},   {"ln", std::log},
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

// Recursive descent, with one function for each level of precedence.
class ExpressionCompiler {
 public:
  ExpressionCompiler(Core& core, std::string_view text, VariableTable& variables,
                     Expression& target)
      : core_(core),
        variables_(variables),
        input_(text),
        code_(target.code_),
        sources_(target.sources_) {}

  void Compile() {
    Disjunction();
    input_.ExpectEnd();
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
      (this->*operand)();
      Combine({.operation = direct ? operation : inverse});
    }
  }

  void Signed() {
    const NestingGuard guard(nesting_);
    if (input_.Take("-")) {
      Signed();
      code_.push_back({.operation = Negate});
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
    if (code_.back().operation == Constant && code_.back().constant == 2) {
      code_.pop_back();
      Combine({.operation = Square});
    } else {
      Combine({.operation = Binary, .binary = Power});
    }
  }

  void Primary() {
    std::string_view rest = input_.Rest();
    if (const auto number = coreutil::TakeNumber(rest)) {
      input_.Skip(input_.Rest().size() - rest.size());
      return Push({.operation = Constant, .constant = Import(*number)});
    }
    if (input_.Take("(")) return Enclosed(")");
    const std::string name(input_.TakeName());
    if (name.empty()) input_.FailHere();
    if (IsMemberName(name)) return Member(name);
    if (input_.Take("(")) return Call(name);
    if (input_.Take("[")) return Cell(name);
    if (EqualsNoCase(name, "pi"))
      return Push({.operation = Constant, .constant = std::numbers::pi});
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
    code_.push_back({.operation = Index, .position = sources_.size()});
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

  // The three kinds of instruction: those that add a value, replace it, and take one away.
  void Push(Instruction instruction) {
    if (++height_ >= Expression::kStackSize) Fail("nested too deeply");
    code_.push_back(instruction);
  }

  void Apply(double (*function)(double)) {
    code_.push_back({.operation = Unary, .unary = function});
  }

  void Combine(Instruction instruction) {
    --height_;
    code_.push_back(instruction);
  }

  Core& core_;
  VariableTable& variables_;
  Scanner input_;
  std::vector<Instruction>& code_;
  std::vector<Expression::Source>& sources_;
  int nesting_ = 0;
  int height_ = 0;
};

Expression::Expression(Core& core, std::string_view text)
    : Expression(core, text, core.Script().Variables()) {}

Expression::Expression(Core& core, std::string_view text, VariableTable& variables) {
  ExpressionCompiler(core, text, variables, *this).Compile();
}

double Expression::Evaluate() const {
  double stack[kStackSize];
  double* below = stack;  // The top of the stack is kept apart, in a register.
  double top = 0;
  const Instruction* const end = code_.data() + code_.size();
  for (const Instruction* next = code_.data(); next != end;) {
    const Instruction& step = *next++;
    switch (step.operation) {
      using enum Operation;
      case Constant:
        *below++ = std::exchange(top, step.constant);
        break;
      case Load:
        if (!step.variable->IsDefined()) Fail("unknown name {}", step.variable->Name());
        *below++ = std::exchange(top, Import(step.variable->Get()));
        break;
      case Fetch:
        *below++ = top;
        [[fallthrough]];
      case Index:
        top = Import(sources_[step.position](top));
        break;
      case Unary:
        top = step.unary(top);
        break;
      case Binary:
        top = step.binary(*--below, top);
        break;
      case Negate:
        top = -top;
        break;
      case Square:
        top *= top;
        break;
      case Add:
        top = *--below + top;
        break;
      case Subtract:
        top = *--below - top;
        break;
      case Multiply:
        top = *--below * top;
        break;
      case Divide:
        top = *--below / top;
        break;
      case SkipIfFalse:
      case SkipIfTrue:
        if (Holds(top) == (step.operation == SkipIfTrue)) {
          next = code_.data() + step.position;
        } else {
          top = *--below;
        }
        break;
    }
  }
  return std::isfinite(top) ? top : kMissingValue;
}

bool Expression::IsTrue() const { return Holds(Import(Evaluate())); }

bool IsBuiltInName(std::string_view name) {
  return FindFunction(name) != nullptr || EqualsNoCase(name, "pi") || EqualsNoCase(name, "pow") ||
         EqualsNoCase(name, "size") || EqualsNoCase(name, "exist");
}

int RowOfIndex(double index) { return index >= 1 ? platform::SaturateTo<int>(index) - 1 : -1; }

}  // namespace kavolt::core
