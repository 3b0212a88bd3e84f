// Any text as a tips file: every tip that it gives is one line of text, neither blank nor a
// comment.

#include <cstdlib>

#include "core/ui/tip_dialog.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  const std::vector<std::string> tips = core::ui::ReadTips(platform::AsText({data, size}));
  for (const std::string& tip : tips) {
    if (tip.empty() || tip.starts_with(';') || tip.find('\n') != std::string::npos) std::abort();
  }
  if (!tips.empty()) fuzz::Accepted();
  return 0;
}
