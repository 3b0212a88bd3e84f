#include "platform/printf.h"

#include <fmt/printf.h>

#include <charconv>
#include <cstdlib>
#include <type_traits>
#include <vector>

namespace kavolt::platform {
namespace {

constexpr std::string_view kFlags = "-+ #0";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kIgnoredSizes = "lLqjzt";
constexpr std::size_t kLongestNarrowing = 2;  // "hh"

template <class Held>
constexpr std::string_view ConversionsOf() {
  if constexpr (std::is_same_v<Held, std::int32_t> || std::is_same_v<Held, std::int64_t>) {
    return "diuoxXc";
  } else if constexpr (std::is_same_v<Held, double>) {
    return "eEfFgGaA";
  } else if constexpr (std::is_same_v<Held, std::string_view>) {
    return "s";
  } else if constexpr (std::is_same_v<Held, PrintfPointer>) {
    return "p";
  } else {
    return "";
  }
}

// Takes one conversion at a time apart, and has fmt carry it out on an argument of a known type.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const PrintfArgument> arguments,
            PrintfMismatch mismatch, std::size_t largest)
      : format_(format), arguments_(arguments), mismatch_(mismatch), largest_(largest) {}

  std::optional<std::string> Run() {
    std::string text;
    for (std::size_t at; (at = format_.find('%')) != format_.npos;) {
      text += format_.substr(0, at);
      format_.remove_prefix(at + 1);
      if (Take("%")) {
        text += '%';
        continue;
      }
      const std::string_view conversion = format_;
      const std::size_t taken = next_;
      if (std::optional<std::string> converted = Convert()) {
        text += *converted;
      } else if (mismatch_ == PrintfMismatch::Fail) {
        return std::nullopt;
      } else {
        text += '%';
        text += conversion.substr(0, conversion.size() - format_.size());
        next_ = taken;
      }
      if (text.size() > largest_) return std::nullopt;
    }
    return text += format_;
  }

 private:
  bool Take(std::string_view prefix) {
    if (!format_.starts_with(prefix)) return false;
    format_.remove_prefix(prefix.size());
    return true;
  }

  std::string_view TakeRunOf(std::string_view characters) {
    const std::string_view run = format_.substr(0, format_.find_first_not_of(characters));
    format_.remove_prefix(run.size());
    return run;
  }

  const PrintfArgument* TakeArgument() {
    return next_ < arguments_.size() ? &arguments_[next_++] : nullptr;
  }

  // A width or a precision, of digits or from an integer argument for "*".
  std::optional<std::int64_t> TakeSize() {
    std::int64_t size = 0;
    if (Take("*")) {
      const PrintfArgument* argument = TakeArgument();
      if (argument == nullptr) return std::nullopt;
      if (const auto* narrow = std::get_if<std::int32_t>(argument)) {
        size = *narrow;
      } else if (const auto* wide = std::get_if<std::int64_t>(argument)) {
        size = *wide;
      } else {
        return std::nullopt;
      }
    } else if (const std::string_view digits = TakeRunOf(kDigits); !digits.empty()) {
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
      if (error != std::errc()) return std::nullopt;
    }
    if (std::abs(size) > kLargestPrintfField) return std::nullopt;
    return size;
  }

  // The flags, the width and the precision, with every star replaced.
  std::optional<std::string> TakeField() {
    std::string field = "%" + std::string(TakeRunOf(kFlags));
    const std::optional<std::int64_t> width = TakeSize();
    if (!width) return std::nullopt;
    if (*width != 0) field += std::to_string(*width);
    if (Take(".")) {
      const std::optional<std::int64_t> precision = TakeSize();
      if (!precision) return std::nullopt;
      if (*precision >= 0) field += '.' + std::to_string(*precision);
    }
    return field;
  }

  std::optional<std::string> Convert() {
    const std::optional<std::string> field = TakeField();
    if (!field) return std::nullopt;
    // The arguments know their widths, so only a request to narrow one has a meaning.
    const std::string_view narrow = TakeRunOf("h");
    TakeRunOf(kIgnoredSizes);
    if (format_.empty() || narrow.size() > kLongestNarrowing) return std::nullopt;
    const char conversion = format_.front();
    format_.remove_prefix(1);
    const PrintfArgument* argument = TakeArgument();
    if (argument == nullptr) return std::nullopt;
    return std::visit(
        [&]<class Held>(const Held& held) -> std::optional<std::string> {
          if (ConversionsOf<Held>().find(conversion) == std::string_view::npos) {
            return std::nullopt;
          }
          if constexpr (std::is_same_v<Held, PrintfPointer>) {
            return Print(*field + conversion, held.address);
          } else if constexpr (std::is_integral_v<Held>) {
            return Print(*field + std::string(narrow) + conversion, held);
          } else if constexpr (!std::is_same_v<Held, std::monostate>) {
            return Print(*field + conversion, held);
          } else {
            return std::nullopt;
          }
        },
        *argument);
  }

  static std::optional<std::string> Print(const std::string& conversion, const auto& value) {
    try {
      return fmt::sprintf(conversion, value);
    } catch (const fmt::format_error&) {
      return std::nullopt;
    }
  }

  std::string_view format_;
  std::span<const PrintfArgument> arguments_;
  std::size_t next_ = 0;
  PrintfMismatch mismatch_;
  std::size_t largest_;
};

}  // namespace

std::optional<std::string> FormatPrintf(std::string_view format,
                                        std::span<const PrintfArgument> arguments,
                                        PrintfMismatch mismatch, std::size_t largest) {
  return Formatter(format, arguments, mismatch, largest).Run();
}

std::string FormatPrintf(std::string_view format, std::span<const MessageArgument> arguments) {
  std::vector<PrintfArgument> converted;
  converted.reserve(arguments.size());
  for (const MessageArgument& argument : arguments) {
    std::visit([&](const auto& held) { converted.emplace_back(held); }, argument);
  }
  return FormatPrintf(format, converted, PrintfMismatch::Keep).value_or(std::string(format));
}

}  // namespace kavolt::platform
