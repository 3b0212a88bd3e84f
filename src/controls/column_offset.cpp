#include "controls/column_offset.h"

#include <fmt/format.h>

#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::controls {
namespace {

constexpr std::string_view kPrefix = "Col(offset ";

}  // namespace

int FormatColumnOffset(std::string& text, int offset) {
  text = fmt::format("Col(offset {})", offset);
  return 1;
}

int ParseColumnOffset(int& offset, const char* text) {
  const std::string_view trimmed = platform::Trim(platform::ViewOf(text));
  if (trimmed.size() <= kPrefix.size() || !platform::StartsWithNoCase(trimmed, kPrefix) ||
      !trimmed.ends_with(')')) {
    return 0;
  }
  offset = coreutil::LeadingInteger(trimmed.substr(kPrefix.size()));
  return 1;
}

}  // namespace kavolt::controls
