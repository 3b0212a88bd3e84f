#include "core/script/block_program.h"

#include <algorithm>
#include <cmath>

#include "abi/missing.h"
#include "core/script/expression.h"
#include "platform/exponential.h"
#include "platform/vector_clones.h"

namespace kavolt::core {
namespace {

// Points a loop works on at once: their values stay in the nearest cache.
constexpr std::size_t kBlock = 256;

using Kind = BlockProgram::Kind;
using Value = BlockProgram::Value;
using Shift = BlockProgram::Shift;

// An operand: the numbers of the block's points, or one number for all of them.
struct Numbers {
  const double* numbers;
  double operator[](std::size_t i) const { return numbers[i]; }
};
struct Number {
  double number;
  double operator[](std::size_t) const { return number; }
};

double Finished(double value) { return std::isfinite(value) ? value : kMissingValue; }

// A result that is no finite number is missing, in place.
KAVOLT_VECTOR_CLONES void Finish(double* y, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) y[i] = Finished(y[i]);
}

KAVOLT_VECTOR_CLONES void Import(const double* x, double* __restrict out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = MachineValue(x[i]);
}

// What is stored of a value: the result is finished as it is stored.
template <bool kResult>
double Stored(double value) {
  if constexpr (kResult) return Finished(value);
  return value;
}

// The machine's arithmetic for one value, at each point of the block: vector code, whose each lane
// does what the machine does with one point.
template <bool kResult, class Left, class Right>
KAVOLT_VECTOR_CLONES void Apply(const Value& value, Left left, Right right, double* __restrict out,
                                std::size_t count) {
  switch (value.kind) {
    case Kind::Add:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(left[i] + right[i]);
      return;
    case Kind::Subtract:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(left[i] - right[i]);
      return;
    case Kind::Multiply:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(left[i] * right[i]);
      return;
    case Kind::Divide:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(left[i] / right[i]);
      return;
    case Kind::Negate:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(-left[i]);
      return;
    case Kind::Exponential:
      if constexpr (std::is_same_v<Left, Numbers>) {
        platform::Exponentials(left.numbers, out, count);
        if constexpr (kResult) Finish(out, count);
        return;
      }
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(Exp(left[i]));
      return;
    case Kind::Unary:
      for (std::size_t i = 0; i < count; ++i) out[i] = Stored<kResult>(value.unary(left[i]));
      return;
    case Kind::Binary:
      for (std::size_t i = 0; i < count; ++i) {
        out[i] = Stored<kResult>(value.binary(left[i], right[i]));
      }
      return;
    case Kind::Constant:
    case Kind::Load:
      return;  // never worked out for each point
  }
}

// The same for a value that is one number for all the points.
double ApplyOnce(const Value& value, double left, double right) {
  double out = 0;
  Apply<false>(value, Number{left}, Number{right}, &out, 1);
  return out;
}

}  // namespace

// One evaluation over all the points: what each value is, for the points of the current block
// where it changes from point to point, else once.
class BlockProgram::Run {
 public:
  // `numbers` has room for a block of each value.
  Run(const BlockProgram& program, const Variable& variable, double* numbers)
      : values_(program.values_),
        varies_(values_.size()),
        once_(values_.size()),
        numbers_(numbers) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      const Value& value = values_[i];
      varies_[i] = value.kind == Kind::Load ? value.variable == &variable
                                            : value.kind != Kind::Constant &&
                                                  (varies_[value.left] || varies_[value.right]);
      if (!varies_[i]) once_[i] = Once(i, nullptr);
    }
  }

  // The same values once more with a shift, reusing those of `base` that it leaves unchanged.
  Run(const Run& base, const Shift& shift, double* numbers)
      : values_(base.values_),
        varies_(base.varies_),
        once_(base.once_),
        numbers_(numbers),
        base_(&base),
        shifted_(values_.size()) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      const Value& value = values_[i];
      shifted_[i] = value.kind == Kind::Load ? value.variable->Place() == shift.place
                                             : value.kind != Kind::Constant &&
                                                   (shifted_[value.left] || shifted_[value.right]);
      if (shifted_[i] && !varies_[i]) once_[i] = Once(i, &shift);
    }
  }

  // The result at the points of x, which are the variable's, worked out straight into y.
  void Evaluate(const double* x, std::size_t count, double* y) {
    const std::size_t result = values_.size() - 1;
    lastY_ = y;
    if (!varies_[result]) {
      std::fill_n(y, count, Finished(once_[result]));
      return;
    }
    if (base_ != nullptr && !shifted_[result]) {
      std::copy_n(base_->lastY_, count, y);
      return;
    }
    for (std::size_t i = 0; i < result; ++i) {
      if (varies_[i] && (base_ == nullptr || shifted_[i])) Work<false>(i, x, count, Own(i));
    }
    Work<true>(result, x, count, y);
  }

 private:
  double Once(std::size_t i, const Shift* shift) const {
    const Value& value = values_[i];
    if (value.kind == Kind::Constant) return value.constant;
    if (value.kind == Kind::Load) {
      const bool moved = shift != nullptr && value.variable->Place() == shift->place;
      return MachineValue(moved ? shift->value : value.variable->Get());
    }
    return ApplyOnce(value, once_[value.left], once_[value.right]);
  }

  // The value's numbers at the block's points: this run's own, or the base's where the shift
  // leaves the value as it was.
  const double* NumbersOf(std::size_t i) const {
    const bool own = base_ == nullptr || shifted_[i];
    return own ? Own(i) : base_->Own(i);
  }

  double* Own(std::size_t i) const { return numbers_ + i * kBlock; }

  template <bool kResult>
  void Work(std::size_t i, const double* x, std::size_t count, double* out) {
    const Value& value = values_[i];
    if (value.kind == Kind::Load) {
      Import(x, out, count);
      if constexpr (kResult) Finish(out, count);
      return;
    }
    const auto left = static_cast<std::size_t>(value.left);
    const auto right = static_cast<std::size_t>(value.right);
    if (!varies_[left]) {
      return Apply<kResult>(value, Number{once_[left]}, Numbers{NumbersOf(right)}, out, count);
    }
    if (!varies_[right]) {
      return Apply<kResult>(value, Numbers{NumbersOf(left)}, Number{once_[right]}, out, count);
    }
    Apply<kResult>(value, Numbers{NumbersOf(left)}, Numbers{NumbersOf(right)}, out, count);
  }

  const std::vector<Value>& values_;
  std::vector<std::uint8_t> varies_;
  std::vector<double> once_;
  double* numbers_;
  const Run* base_ = nullptr;
  std::vector<std::uint8_t> shifted_;
  const double* lastY_ = nullptr;  // where the last block's results went
};

std::unique_ptr<const BlockProgram> BlockProgram::Of(const Expression& expression) {
  using Operation = Expression::Operation;
  auto program = std::make_unique<BlockProgram>();
  std::vector<Value>& values = program->values_;
  std::vector<int> stack;
  const auto add = [&](Value value) {
    values.push_back(value);
    return static_cast<int>(values.size() - 1);
  };
  const auto constant = [&](double number) {
    Value value{.kind = Kind::Constant};
    value.constant = number;
    return add(value);
  };
  const auto load = [&](const Variable* variable) {
    Value value{.kind = Kind::Load};
    value.variable = variable;
    return add(value);
  };
  // A unary operation has its operand on both sides, so that a value varies where it does.
  const auto combine = [&](Kind kind, int left, int right) {
    return add(Value{.kind = kind, .left = left, .right = right});
  };
  const auto pop = [&] {
    const int top = stack.back();
    stack.pop_back();
    return top;
  };
  // The four arithmetic steps of each form are in the same order as their kinds.
  const auto arithmetic = [](Operation operation, Operation first) {
    return static_cast<Kind>(static_cast<int>(Kind::Add) + static_cast<int>(operation) -
                             static_cast<int>(first));
  };

  for (const Expression::Instruction& step : expression.code_) {
    const Operation operation = step.operation;
    if (operation == Operation::End) break;
    if (operation == Operation::Constant) {
      stack.push_back(constant(step.constant));
    } else if (operation == Operation::Load) {
      stack.push_back(load(step.variable));
    } else if (operation == Operation::Unary) {
      const int operand = pop();
      const Kind kind = step.unary == &Exp ? Kind::Exponential : Kind::Unary;
      Value value{.kind = kind, .left = operand, .right = operand};
      value.unary = step.unary;
      stack.push_back(add(value));
    } else if (operation == Operation::Binary) {
      const int right = pop();
      Value value{.kind = Kind::Binary, .left = pop(), .right = right};
      value.binary = step.binary;
      stack.push_back(add(value));
    } else if (operation == Operation::Negate) {
      const int operand = pop();
      stack.push_back(combine(Kind::Negate, operand, operand));
    } else if (operation == Operation::Square) {
      const int operand = pop();
      stack.push_back(combine(Kind::Multiply, operand, operand));
    } else if (operation >= Operation::Add && operation <= Operation::Divide) {
      const int right = pop();
      stack.push_back(combine(arithmetic(operation, Operation::Add), pop(), right));
    } else if (operation >= Operation::AddConstant && operation <= Operation::DivideConstant) {
      const int left = pop();
      stack.push_back(
          combine(arithmetic(operation, Operation::AddConstant), left, constant(step.constant)));
    } else if (operation >= Operation::AddVariable && operation <= Operation::DivideVariable) {
      const int left = pop();
      stack.push_back(
          combine(arithmetic(operation, Operation::AddVariable), left, load(step.variable)));
    } else if (operation == Operation::SubtractFromVariable ||
               operation == Operation::DivideVariableBy) {
      const int right = pop();
      const Kind kind =
          operation == Operation::SubtractFromVariable ? Kind::Subtract : Kind::Divide;
      stack.push_back(combine(kind, load(step.variable), right));
    } else if (operation >= Operation::VariableAddConstant &&
               operation <= Operation::VariableDivideConstant) {
      const int left = load(step.variable);
      stack.push_back(combine(arithmetic(operation, Operation::VariableAddConstant), left,
                              constant(step.right.constant)));
    } else if (operation >= Operation::VariableAddVariable &&
               operation <= Operation::VariableDivideVariable) {
      const int left = load(step.variable);
      stack.push_back(combine(arithmetic(operation, Operation::VariableAddVariable), left,
                              load(step.right.variable)));
    } else {
      return nullptr;  // a jump, a cell, a size or a member
    }
  }
  // Each step leaves its value on top, so the result is the last value made.
  if (stack.size() != 1 || static_cast<std::size_t>(stack.back()) + 1 != values.size()) {
    return nullptr;
  }
  return program;
}

bool BlockProgram::ReadsDefinedVariables() const {
  return std::ranges::all_of(values_, [](const Value& value) {
    return value.kind != Kind::Load || value.variable->IsDefined();
  });
}

void BlockProgram::Evaluate(const Variable& variable, std::span<const double> x, double* y,
                            std::span<const Shift> shifts) const {
  // A fit asks for one block after another: the room is kept, and never cleared.
  thread_local std::vector<double> room;
  const std::size_t each = values_.size() * kBlock;
  if (room.size() < each * (1 + shifts.size())) room.resize(each * (1 + shifts.size()));
  Run base(*this, variable, room.data());
  std::vector<Run> shifted;
  shifted.reserve(shifts.size());
  for (std::size_t k = 0; k < shifts.size(); ++k) {
    shifted.emplace_back(base, shifts[k], room.data() + each * (1 + k));
  }
  for (std::size_t first = 0; first < x.size(); first += kBlock) {
    const std::size_t count = std::min(kBlock, x.size() - first);
    base.Evaluate(x.data() + first, count, y + first);
    for (std::size_t k = 0; k < shifts.size(); ++k) {
      shifted[k].Evaluate(x.data() + first, count, shifts[k].values + first);
    }
  }
}

}  // namespace kavolt::core
