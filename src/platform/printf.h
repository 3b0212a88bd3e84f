// C formats, carried out through fmt, for messages and for the scripts' own formatting alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kavolt::platform {

// The address that %p shows; apart, so that a literal text is never taken for one.
struct PrintfPointer {
  const void* address;
};

// An argument of a C format. An integer keeps its width, on which %u, %o and %x depend; the first
// alternative is an argument of a kind that no conversion takes.
using PrintfArgument = std::variant<std::monostate, std::int32_t, std::int64_t, double,
                                    std::string_view, PrintfPointer>;

// What becomes of a conversion that lacks an argument of its kind, or that is not known (%n among
// them): it is written as it stands, and its argument waits for the next, as messages do; or the
// whole format fails, as a script's does.
enum class PrintfMismatch { Keep, Fail };

// Larger widths and precisions are taken for mistakes.
inline constexpr std::int64_t kLargestPrintfField = std::int64_t{1} << 20;

// Formats as printf does: the flags "-+ #0", a width and a precision of digits or "*", "h" and
// "hh" to narrow an integer, other size letters ignored, and the conversions d i u o x X c,
// e E f F g G a A, p and s. None, with PrintfMismatch::Fail, when a conversion fails or the text
// grows past `largest`.
std::optional<std::string> FormatPrintf(std::string_view format,
                                        std::span<const PrintfArgument> arguments,
                                        PrintfMismatch mismatch,
                                        std::size_t largest = std::string::npos);

// An argument of a message's format: %d, %i, %u, %x, %X and %c take an integer, %f, %e and %g a
// number, %s a text.
using MessageArgument = std::variant<std::int64_t, double, std::string_view>;

// Formats a message. A conversion whose argument is missing or of another kind is written as it
// stands. The result has any length.
std::string FormatPrintf(std::string_view format, std::span<const MessageArgument> arguments);
inline std::string FormatPrintf(std::string_view format,
                                std::initializer_list<MessageArgument> arguments) {
  return FormatPrintf(format, std::span(arguments.begin(), arguments.size()));
}

}  // namespace kavolt::platform
