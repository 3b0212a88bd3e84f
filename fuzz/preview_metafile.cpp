// Any bytes as the equation picture of a function: its fonts are listed, or it is refused.

#include "fit/engine/library/previews.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  try {
    if (!fit::PreviewFontNames(platform::AsText({data, size})).empty()) fuzz::Accepted();
  } catch (const platform::MalformedData&) {
  }
  return 0;
}
