#include "objects/file/type_converter.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "abi/missing.h"
#include "objects/file/errors.h"
#include "platform/integers.h"

namespace kavolt::file {
namespace {

using Limits = std::numeric_limits<double>;

// Both ten-byte forms keep their sign in the top bit of the last byte.
constexpr int kSignByte = NumberFormat::kMaxWidth - 1;
constexpr std::uint8_t kSignBit = 0x80;

// The extended form: a 64-bit significand with an explicit integer bit, then 15 bits of exponent.
constexpr int kSignificandBytes = 8;
constexpr int kSignificandBits = 64;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << (kSignificandBits - 1);
constexpr int kExponentBias = 16383;
constexpr int kSpecialExponent = 0x7FFF;  // infinities and NaN

// The packed-decimal form: 18 digits, two to a byte, least significant byte first.
constexpr int kDigitBytes = 9;
constexpr double kPackedDecimalLimit = 1e18;

std::uint64_t Load(const char* bytes, int count) {
  std::uint64_t bits = 0;
  while (count-- > 0) bits = bits << 8 | static_cast<std::uint8_t>(bytes[count]);
  return bits;
}

NumberBytes Store(std::uint64_t bits) {
  NumberBytes bytes{};
  for (std::size_t i = 0; i < sizeof bits; ++i) bytes[i] = static_cast<char>(bits >> 8 * i);
  return bytes;
}

bool IsNegative(const NumberBytes& bytes) { return (bytes[kSignByte] & kSignBit) != 0; }

void MarkNegative(NumberBytes& bytes) {
  bytes[kSignByte] = static_cast<char>(bytes[kSignByte] | kSignBit);
}

double DecodeInteger(NumberFormat format, const NumberBytes& bytes) {
  const auto value = static_cast<std::int64_t>(Load(bytes.data(), format.width));
  const std::int64_t span = std::int64_t{1} << 8 * format.width;
  return static_cast<double>(format.isSigned && value >= span / 2 ? value - span : value);
}

bool FitsInteger(NumberFormat format, double value) {
  const double span = std::ldexp(1, 8 * format.width);
  const double lowest = format.isSigned ? -span / 2 : 0;
  return std::trunc(value) >= lowest && std::trunc(value) < lowest + span;
}

// Bits that a double has no room for are dropped, not rounded.
double DecodeExtended(const NumberBytes& bytes) {
  const double sign = IsNegative(bytes) ? -1 : 1;
  const std::uint64_t significand = Load(bytes.data(), kSignificandBytes);
  const int field = static_cast<int>(Load(&bytes[kSignificandBytes], 2)) & kSpecialExponent;
  if (field == 0 && significand == 0) return sign * 0.0;
  if (field == kSpecialExponent) {
    const bool isInfinite = (significand & ~kIntegerBit) == 0;
    return std::copysign(isInfinite ? Limits::infinity() : Limits::quiet_NaN(), sign);
  }
  const int exponent = field - kExponentBias;
  const int bitsLost = std::max(0, Limits::min_exponent - 1 - exponent);  // by a subnormal
  const int kept = Limits::digits - bitsLost;
  if (exponent >= Limits::max_exponent || kept < 1) return kMissingValue;
  const std::uint64_t digits = (significand | kIntegerBit) >> (kSignificandBits - kept);
  return sign * std::ldexp(static_cast<double>(digits), exponent - kept + 1);
}

NumberBytes EncodeExtended(double value) {
  std::uint64_t significand = 0;
  int field = 0;
  if (!std::isfinite(value)) {
    significand = std::isnan(value) ? kIntegerBit | kIntegerBit >> 1 : kIntegerBit;
    field = kSpecialExponent;
  } else if (value != 0) {
    int exponent = 0;
    const double fraction = std::frexp(std::abs(value), &exponent);
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    field = exponent - 1 + kExponentBias;
  }
  NumberBytes bytes = Store(significand);
  bytes[kSignificandBytes] = static_cast<char>(field);
  bytes[kSignByte] = static_cast<char>(field >> 8);
  if (std::signbit(value)) MarkNegative(bytes);
  return bytes;
}

double DecodePackedDecimal(const NumberBytes& bytes) {
  std::int64_t magnitude = 0;
  for (int i = kDigitBytes; i-- > 0;) {
    const auto pair = static_cast<std::uint8_t>(bytes[i]);
    for (const int digit : {pair / 16, pair % 16}) {
      if (digit > 9) throw Failure(kBadDigit, "a packed decimal holds a digit above 9");
      magnitude = magnitude * 10 + digit;
    }
  }
  return static_cast<double>(IsNegative(bytes) ? -magnitude : magnitude);
}

NumberBytes EncodePackedDecimal(double value) {
  auto rest = platform::SaturateTo<std::uint64_t>(std::fmod(std::abs(value), kPackedDecimalLimit));
  NumberBytes bytes{};
  if (value < 0 && rest != 0) MarkNegative(bytes);
  for (int i = 0; i < kDigitBytes; ++i, rest /= 100) {
    bytes[i] = static_cast<char>(rest / 10 % 10 * 16 + rest % 10);
  }
  return bytes;
}

}  // namespace

void RequireSupported(NumberFormat format) {
  const int width = format.width;
  if (format.kind == NumberKind::Integer && (width < 1 || width > NumberFormat::kMaxIntegerWidth)) {
    throw Failure(kUnsupportedNumber, fmt::format("there are no integers of {} bytes", width));
  }
  if (format.kind == NumberKind::Float && width != sizeof(float) && width != sizeof(double) &&
      width != NumberFormat::kMaxWidth) {
    throw Failure(kUnsupportedNumber, fmt::format("there are no floats of {} bytes", width));
  }
}

bool FIO_TypeConverter::Reverses(NumberFormat format) const {
  if (format.width == 2) return order_ != ByteOrder::Native;
  return order_ == ByteOrder::Reversed && format.width != NumberFormat::kMaxWidth;
}

double FIO_TypeConverter::Decode(NumberFormat format, NumberBytes bytes) {
  if (Reverses(format)) std::reverse(bytes.begin(), bytes.begin() + format.width);
  if (format.kind == NumberKind::Integer) return DecodeInteger(format, bytes);
  if (format.kind == NumberKind::PackedDecimal) return DecodePackedDecimal(bytes);
  if (format.width == sizeof(float)) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Load(bytes.data(), sizeof(float))));
  }
  if (format.width == sizeof(double)) {
    return std::bit_cast<double>(Load(bytes.data(), sizeof(double)));
  }
  const double value = DecodeExtended(bytes);
  overflowed_ |= IsMissing(value);
  return value;
}

NumberBytes FIO_TypeConverter::Encode(NumberFormat format, double value) {
  NumberBytes bytes;
  if (format.kind == NumberKind::Integer) {
    overflowed_ |= format.width == 3 && !FitsInteger(format, value);
    bytes = Store(platform::WrapTo<std::uint32_t>(value));
  } else if (format.kind == NumberKind::PackedDecimal) {
    overflowed_ |= !(std::abs(value) < kPackedDecimalLimit);
    bytes = EncodePackedDecimal(value);
  } else if (format.width == sizeof(float)) {
    bytes = Store(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
  } else if (format.width == sizeof(double)) {
    bytes = Store(std::bit_cast<std::uint64_t>(value));
  } else {
    bytes = EncodeExtended(value);
  }
  if (Reverses(format) && (format.width != 2 || reversesWrittenShorts_)) {
    std::reverse(bytes.begin(), bytes.begin() + format.width);
  }
  return bytes;
}

}  // namespace kavolt::file
