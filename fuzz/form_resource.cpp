// Any bytes as a form resource: the listing and the writer never fail on them, and a form that
// lists its texts, and whose text the converter reads back, takes every one of them and stays a
// form that lists as many.

#include "patch/form/form_resource.h"

#include <cstdlib>

#include "fuzz_target.h"
#include "patch/form/form_stream.h"
#include "platform/byte_reader.h"
#include "quiet_reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  const kavolt::platform::Bytes input{data, size};
  Listing listing;
  form::ReadRCData(input, listing);
  std::vector<std::string> translated;
  // The caption as it stands, since a form without one gets it as a new property.
  for (const std::string& line : listing)
    translated.push_back(line.substr(1) + (translated.empty() ? "" : "x"));
  kavolt::fuzz::QuietReporter reporter;
  const std::string written = form::WriteRCData(input, translated, {"Arial", 8}, reporter);
  if (listing.empty()) return 0;
  kavolt::fuzz::Accepted();
  try {
    FormTextToStream(FormStreamToText(input));
  } catch (const kavolt::platform::MalformedData&) {
    return 0;  // the converter does not read back its own text of this form
  }
  Listing again;
  form::ReadRCData(kavolt::platform::AsBytes(written), again);
  if (reporter.errors != 0 || again.size() != listing.size()) std::abort();
  return 0;
}
