// Any bytes as a streamed form: refused, or converted to text and back to a stream whose text is
// the same; and any bytes as a form's text: refused, or converted to a stream that reads back.

#include "patch/form/form_stream.h"

#include <cstdlib>

#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  const platform::Bytes input{data, size};
  try {
    const std::string text = patch::FormStreamToText(input);
    if (patch::FormStreamToText(patch::FormTextToStream(text)) != text) std::abort();
    fuzz::Accepted();
  } catch (const platform::MalformedData&) {
  }
  try {
    patch::FormStreamToText(patch::FormTextToStream(platform::AsText(input)));
  } catch (const platform::MalformedData&) {
  }
  return 0;
}
