#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "support/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  test::Session session;
  test::WriteFile("input", platform::AsText({data, size}));
  session.Run(
      "cfstream.inputfilename$ = input; cfstream.outputpath$ = .; cfstream.pattern$ = ab;"
      "cfstream.extractstreams(contents)");
  // The streams that match the pattern are written beside the input and the user folder.
  if (std::distance(std::filesystem::directory_iterator("."), {}) > 2) fuzz::Accepted();
  return 0;
}
