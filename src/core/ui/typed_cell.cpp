#include "core/ui/typed_cell.h"

#include <cmath>

#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::core::ui {

std::optional<std::string> RefusalOf(std::string_view typed, CellTakes takes) {
  const std::string_view text = platform::Trim(typed);
  const std::optional<double> number = coreutil::ParseNumber(text);
  const std::string quoted = "\"" + std::string(text) + "\"";
  // Read as a number it would become infinity, which is no value that was typed.
  if (const auto beyond = coreutil::BeyondDoubles(text))
    return *beyond + " The cell keeps its value.";
  if (!number && takes == CellTakes::Numbers) {
    return "A matrix cell takes numbers only, and " + quoted +
           " is none. The cell keeps its value.";
  }
  return std::nullopt;
}

}  // namespace kavolt::core::ui
