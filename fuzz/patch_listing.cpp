// A translation pack and a listing made of the same lines: parsed, matched and split, and every
// line escaped and back.

#include <string_view>

#include "fuzz_target.h"
#include "patch/ansi_text.h"
#include "patch/listing.h"
#include "quiet_reporter.h"

namespace {

// Escapes go by character, so only a text whose lead bytes all have a second byte comes back
// whole; texts converted from UTF-16 always do.
bool IsWellFormed(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = kavolt::patch::CharacterLength(text);
    if (length == 1 && lead >= 0x81 && lead <= 0xFE) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavolt::fuzz::QuietReporter reporter;
  const TranslationList pack = TranslationList::Parse(text, reporter);
  const Listing& listing = pack.Sources();
  if (!listing.empty()) kavolt::fuzz::Accepted();
  const Listing translated = pack.Translate(listing, "module.exe");
  if (translated.size() != listing.size()) __builtin_trap();
  for (const std::string& line : listing) {
    if (IsWellFormed(line) && UnescapeText(EscapeText(line)) != line) __builtin_trap();
    if (EscapeText(line).find(' ') != std::string::npos) __builtin_trap();
    ExtractSingleResource(translated, line, 1);
  }
  return 0;
}
