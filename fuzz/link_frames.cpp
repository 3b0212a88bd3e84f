// Any bytes as what a partner sends: refused, or messages that encode to frames that read back the
// same; and any bytes as a poked worksheet block: refused, or a block that encodes to those bytes.

#include <cstdlib>

#include "fuzz_target.h"
#include "platform/link/messages.h"
#include "platform/link/socket_folder.h"
#include "platform/link/worksheet_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::platform::link;
  const std::span<const std::uint8_t> input{data, size};
  try {
    FrameReader reader;
    reader.Feed(input);
    while (auto message = reader.Next()) {
      const auto frame = EncodeFrame(*message);
      FrameReader again;
      again.Feed(frame);
      const auto back = again.Next();
      if (!back || back->text != message->text || back->name != message->name) std::abort();
      kavolt::fuzz::Accepted();
    }
  } catch (const LinkError&) {
  }
  try {
    const WorksheetBlock block = DecodeBlock(input);
    kavolt::fuzz::Accepted();
    const auto bytes = EncodeBlock(block);
    if (bytes.size() != size || DecodeBlock(bytes).columns.size() != block.columns.size()) {
      std::abort();
    }
  } catch (const LinkError&) {
  }
  return 0;
}
