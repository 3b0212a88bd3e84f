// Any bytes as a form resource: the listing and the writer never fail on them, and a form that
// lists its texts takes every one of them back and stays a form that lists as many.

#include "patch/form/form_resource.h"

#include <cstdlib>

#include "fuzz_target.h"
#include "patch/form/form_stream.h"
#include "platform/byte_reader.h"

namespace {

class Silent : public kavolt::patch::Reporter {
 public:
  void Error(std::string_view) override { ++errors; }
  void Warning(std::string_view) override {}
  int errors = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  const kavolt::platform::Bytes input{data, size};
  Listing listing;
  form::ReadRCData(input, listing);
  std::vector<std::string> translated;
  for (const std::string& line : listing) translated.push_back(line.substr(1) + "x");
  Silent reporter;
  const std::string written = form::WriteRCData(input, translated, {"Arial", 8}, reporter);
  if (listing.empty()) return 0;
  Listing again;
  form::ReadRCData(kavolt::platform::AsBytes(written), again);
  if (reporter.errors != 0 || again.size() != listing.size()) std::abort();
  return 0;
}
