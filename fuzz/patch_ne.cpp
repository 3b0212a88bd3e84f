// An NE file: opened, listed, rebuilt unchanged, saved and read again.

#include <filesystem>

#include "fuzz_target.h"
#include "patch/ne/ne_file.h"
#include "quiet_reporter.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  static const kavolt::test::Sandbox sandbox;
  kavolt::fuzz::QuietReporter reporter;
  kavolt::test::WriteFile("in.ne", {reinterpret_cast<const char*>(data), size});
  ne::TNE file(reporter);
  file.FileName = "in.ne";
  file.FontName = "System";
  file.FontSize = 10;
  if (!file.OpenFile()) return 0;
  kavolt::fuzz::Accepted();
  Listing listing;
  file.ReadResource(true, listing);
  Listing current;
  file.ReadResource(false, current);
  if (!file.SaveFile(listing)) return 0;
  ne::TNE again(reporter);
  again.FileName = "in.ne";
  if (again.OpenFile()) {
    Listing reread;
    again.ReadResource(true, reread);
    if (reread != listing) __builtin_trap();
  }
  return 0;
}
