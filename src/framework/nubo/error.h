// The answers of script methods and of the operations of the value interface.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace kavolt::nubo {

enum class Error : std::int32_t {
  MissingValuePassed = -100000,
  BadPropertyWrite = -234,
  BadPropertyRead = -232,
  NoReturnSlot = -2,  // or the return object refused the result
  Refused = -1,       // above all, an argument that does not convert
  None = 0,
  Failed = 1,  // also a wrong number of indices, an unknown operator, an impossible size
  NoBlock = 2,
  ArgumentCount = 3,
  IndexArgument = 4,
  WrongObject = 6,  // a return object or an argument that is absent or of the wrong kind
  NotSupported = 26,
  NotAllocated = 27,
  OutOfRange = 28,
  NoSource = 29,
  NoName = 30,
  ReadOnly = 31,
  PairRefused = 32,
  PairMismatch = 33,
  MatrixElementType = 34,
  WindowTooSmall = 35,
  PathNotFound = 36,
  NoExchangeData = 37,
  OperatorNotSupported = 38,  // also an exchange that the value or its partner refuses
  InitFailed = 48,
  NoTarget = 52,
  NeedsBlock = 259,
  StoreRefused = NeedsBlock,
  NeedsLeaf = NeedsBlock,
  NeedsElement = 272,  // or an element where a block is needed
  SeriesSubscript = 273,
  ArrayDimensions = 274,
  MatrixSubscript = 275,
  PointerIndex = 276,
  ShapeMismatch = 277,
  VariantConversion = 281,
  ArrayAccess = 282,
  VariantArithmetic = 287,
  FormatMismatch = 288,
  BadPosition = 290,  // a negative element index, an unusable binding or an empty source
  WriteRefused = 291,
  WrongElements = 340,
  NotOpen = BadPosition,
  EmptyPlaceholder = 341,
  NotAvailable = 12291,
  NeedsDoubleMatrix = 12297,
  ElementType = 13702,
  BadBind = 13835,
};

constexpr bool Failed(Error error) { return error != Error::None; }

// What the code means, for the user.
std::string_view Describe(Error error);

// Ends a script method early. It never leaves the library: the invocation answers its code.
class Refusal : public std::exception {
 public:
  explicit Refusal(Error error) : error_(error) {}

  Error Code() const { return error_; }
  const char* what() const noexcept override { return Describe(error_).data(); }

 private:
  Error error_;
};

[[noreturn]] void Refuse(Error error);

inline void Check(Error error) {
  if (Failed(error)) Refuse(error);
}

inline void Require(bool condition, Error otherwise) {
  if (!condition) Refuse(otherwise);
}

// Runs `body` and answers its code, or that of the Refusal that ended it. Lack of memory is Failed.
template <class Body>
Error Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const Refusal& refusal) {
    return refusal.Code();
  } catch (const std::exception&) {
    return Error::Failed;
  }
}

// The most elements that one array, block, layer or text may have. Any larger size is taken for a
// mistake and refused before memory is asked for.
inline constexpr std::int32_t kMaxElements = 1 << 28;

constexpr bool IsValidSize(std::int64_t count) { return count >= 0 && count <= kMaxElements; }

constexpr bool IsValidSize(std::int64_t rows, std::int64_t columns) {
  return IsValidSize(rows) && IsValidSize(columns) && IsValidSize(rows * columns);
}

}  // namespace kavolt::nubo
