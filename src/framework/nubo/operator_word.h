// What ApplyOperator is asked to do.
#pragma once

#include <cstdint>
#include <optional>

namespace kavolt::nubo {

enum class OpCode : std::uint8_t {
  Assign = 1,
  Add = 2,
  Subtract = 3,
  Multiply = 4,
  Divide = 5,
  Remainder = 6,
  Or = 7,
  Xor = 8,
  And = 9,
  ShiftLeft = 10,
  ShiftRight = 11,
  PointAt = 12,  // p = &source
  AddressFromInteger = 13,
  TakeAddress = 14,  // these three differ only in what the compiler saw
  TakeArrayAddress = 15,
  TakeTextAddress = 22,
  AssignToOperand = 16,  // a string array hands its texts to the operand
  AssignInteger = 17,
  ObjectFromInteger = 18,
  Power = 21,
  Equal = 64,
  NotEqual = 65,
  Less = 66,
  LessOrEqual = 67,
  Greater = 68,
  GreaterOrEqual = 69,
  Increment = 128,
  Decrement = 129,
};

// An operator code in the low byte, and flags above it.
class OperatorWord {
 public:
  // Applied to the operand, in the order logical not, complement, negation.
  static constexpr std::uint32_t kNegate = 0x20000;
  static constexpr std::uint32_t kLogicalNot = 0x40000;
  static constexpr std::uint32_t kComplement = 0x80000;
  static constexpr std::uint32_t kUnaryFlags = kNegate | kLogicalNot | kComplement;

  // The forms of an assignment to a pointer.
  static constexpr std::uint32_t kFromArray = 0x100000;
  static constexpr std::uint32_t kIntoTable = 0x800000;
  static constexpr std::uint32_t kFromElement = 0x1000000;
  static constexpr std::uint32_t kToBase = 0x2000000;  // the bits below count the steps

  constexpr OperatorWord(OpCode code, std::uint32_t flags = 0)
      : bits_(static_cast<std::uint32_t>(code) | flags) {}

  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr OpCode Code() const { return static_cast<OpCode>(bits_ & 0xFF); }
  constexpr bool Has(std::uint32_t flags) const { return (bits_ & flags) != 0; }
  constexpr bool IsComparison() const { return Has(0x40); }
  constexpr bool TakesOperand() const { return !Has(0x80); }

 private:
  std::uint32_t bits_;
};

// Goes with an operator, and brings back the outcome of a comparison.
struct OperatorOptions {
  bool holds = false;
  bool append = false;      // a series takes the source after its own elements
  bool broadcast = false;   // a never-assigned source of one element fills the whole target
  bool createPair = false;  // an unbound pair series takes a temporary pair for a pair source
  bool bind = false;        // a view takes the source as its target; the view clears this
  std::optional<std::int32_t> divisor = {};  // divides a C-style element after the operator
};

}  // namespace kavolt::nubo
