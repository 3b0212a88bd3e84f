// Numbers between their form in a file and double.
#pragma once

#include <array>
#include <cstdint>

namespace kavolt::file {

enum class NumberKind : std::int32_t { Integer = 0, Float = 1, PackedDecimal = 2 };

// Bytes lie least significant first unless they are reversed. Ten-byte numbers never are.
enum class ByteOrder : std::int32_t { Native = 0, ReverseShorts = 1, Reversed = 2 };

struct NumberFormat {
  static constexpr int kMaxIntegerWidth = 4;
  static constexpr int kMaxWidth = 10;  // and the width of extended and packed-decimal numbers

  NumberKind kind = NumberKind::Integer;
  int width = 1;
  bool isSigned = false;
};

// A number in the file fills the first `width` of these.
using NumberBytes = std::array<char, NumberFormat::kMaxWidth>;

// Integers have 1 to 4 bytes and floats 4, 8 or 10; anything else is a Failure.
void RequireSupported(NumberFormat format);

class FIO_TypeConverter {
 public:
  // Files that scripts wrote under the old numbering have their 2-byte integers unreversed,
  // whatever the order; `reversesWrittenShorts` is false to go on writing those.
  explicit FIO_TypeConverter(ByteOrder order = ByteOrder::Native, bool reversesWrittenShorts = true)
      : order_(order), reversesWrittenShorts_(reversesWrittenShorts) {}

  // A packed decimal with a digit above 9 is a Failure.
  double Decode(NumberFormat format, NumberBytes bytes);
  NumberBytes Encode(NumberFormat format, double value);

  // Whether a number did not fit a 3-byte integer or a packed decimal, or an extended one did not
  // fit a double. Integers of the other widths wrap silently.
  bool HasOverflowed() const { return overflowed_; }

 private:
  bool Reverses(NumberFormat format) const;

  ByteOrder order_;
  bool reversesWrittenShorts_;
  bool overflowed_ = false;
};

}  // namespace kavolt::file
