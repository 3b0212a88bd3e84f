// Any bytes as an icon image of a program being translated: left as it was, or stamped with the
// badge in place, its size unchanged.

#include "patch/icon_badge.h"

#include <cstdlib>
#include <string>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  const std::string original(reinterpret_cast<const char*>(data), size);
  for (const BadgeSizes sizes : {BadgeSizes::LargeAndSmall, BadgeSizes::LargeOnly}) {
    std::string image = original;
    const bool stamped = StampBadge(image, sizes);
    if (image.size() != original.size() || (!stamped && image != original)) std::abort();
    if (stamped) kavolt::fuzz::Accepted();
  }
  return 0;
}
