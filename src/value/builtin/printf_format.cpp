#include "value/builtin/printf_format.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/printf.h"
#include "value/module.h"

namespace kavolt::value {
namespace {

// Every integer is read at 32 bits, as the conversions of a 32-bit program take it.
platform::PrintfArgument ToPrintfArgument(const nubo::NativeArgument& argument) {
  return std::visit(
      []<class Held>(const Held& held) -> platform::PrintfArgument {
        if constexpr (std::is_same_v<Held, std::int32_t> || std::is_same_v<Held, std::uint32_t>) {
          return static_cast<std::int32_t>(held);
        } else if constexpr (std::is_same_v<Held, float> || std::is_same_v<Held, double>) {
          return static_cast<double>(held);
        } else if constexpr (std::is_same_v<Held, std::string_view>) {
          return held;
        } else if constexpr (std::is_same_v<Held, void*>) {
          return platform::PrintfPointer{held};
        } else {
          return std::monostate();
        }
      },
      argument);
}

}  // namespace

std::optional<std::string> FormatAsPrintf(std::string_view format,
                                          std::span<const NativeArgument> arguments) {
  std::vector<platform::PrintfArgument> converted;
  converted.reserve(arguments.size());
  for (const nubo::NativeArgument& argument : arguments)
    converted.push_back(ToPrintfArgument(argument));
  std::optional<std::string> text;
  Guarded([&] {
    text = platform::FormatPrintf(format, converted, platform::PrintfMismatch::Fail,
                                  static_cast<std::size_t>(nubo::kMaxElements));
    return Error::None;
  });
  return text;
}

}  // namespace kavolt::value
