#include "value/builtin/printf_format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "coreutil/number_text.h"
#include "value/module.h"

namespace kavolt::value {
namespace {

// Larger widths and precisions are taken for mistakes.
constexpr std::int64_t kMaxField = 1 << 20;

void Expect(bool condition) { Require(condition, Error::FormatMismatch); }

// Takes one conversion at a time apart, and has fmt carry it out on an argument of a known type.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const NativeArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::string Run() {
    std::string text;
    for (std::size_t at; (at = format_.find('%')) != format_.npos;) {
      text += format_.substr(0, at);
      format_.remove_prefix(at + 1);
      text += Take("%") ? "%" : Convert(TakeField());
      Expect(IsValidSize(std::ssize(text)));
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

  template <class T, class... Alternatives>
  T TakeArgument() {
    Expect(!arguments_.empty());
    const NativeArgument& argument = arguments_.front();
    arguments_ = arguments_.subspan(1);
    return std::visit(
        []<class Held>(const Held& held) -> T {
          if constexpr ((std::same_as<Held, T> || ... || std::same_as<Held, Alternatives>)) {
            return static_cast<T>(held);
          } else {
            Refuse(Error::FormatMismatch);
          }
        },
        argument);
  }

  std::int32_t TakeInteger() { return TakeArgument<std::int32_t, std::uint32_t>(); }

  std::int64_t TakeSize() {
    const double size =
        Take("*") ? TakeInteger() : coreutil::LeadingNumber(TakeRunOf("0123456789"));
    Expect(std::abs(size) <= kMaxField);
    return static_cast<std::int64_t>(size);
  }

  // The flags, the width and the precision, with every star replaced.
  std::string TakeField() {
    std::string field = "%" + std::string(TakeRunOf("-+ #0"));
    if (const std::int64_t width = TakeSize(); width != 0) field += std::to_string(width);
    if (Take(".")) {
      if (const std::int64_t precision = TakeSize(); precision >= 0) {
        field += '.' + std::to_string(precision);
      }
    }
    return field;
  }

  std::string Convert(const std::string& field) {
    // The arguments know their widths, so only a request to narrow one has a meaning.
    const std::string narrow(TakeRunOf("h"));
    TakeRunOf("lL");
    Expect(!format_.empty() && narrow.size() <= 2);
    const char conversion = format_.front();
    format_.remove_prefix(1);
    const auto isOneOf = [&](std::string_view set) { return set.find(conversion) != set.npos; };

    if (isOneOf("diuoxXc")) return fmt::sprintf(field + narrow + conversion, TakeInteger());
    if (isOneOf("eEfFgGaA")) return fmt::sprintf(field + conversion, TakeArgument<double, float>());
    if (conversion == 'p') return fmt::sprintf(field + conversion, TakeArgument<void*>());
    Expect(conversion == 's');
    return fmt::sprintf(field + conversion, TakeArgument<std::string_view>());
  }

  std::string_view format_;
  std::span<const NativeArgument> arguments_;
};

}  // namespace

std::optional<std::string> FormatAsPrintf(std::string_view format,
                                          std::span<const NativeArgument> arguments) {
  std::optional<std::string> text;
  Guarded([&] {
    text = Formatter(format, arguments).Run();
    return Error::None;
  });
  return text;
}

}  // namespace kavolt::value
