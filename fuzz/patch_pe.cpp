// A PE file: opened, listed, rebuilt unchanged in both save types, saved and read again.

#include <filesystem>

#include "fuzz_target.h"
#include "patch/pe/pe_file.h"
#include "quiet_reporter.h"
#include "support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::patch;
  static const kavolt::test::Sandbox sandbox;
  kavolt::fuzz::QuietReporter reporter;
  for (const pe::SaveType type : {pe::SaveType::Chinese, pe::SaveType::ChineseBeside}) {
    kavolt::test::WriteFile("in.exe", {reinterpret_cast<const char*>(data), size});
    pe::TPE file(reporter);
    file.FileName = "in.exe";
    if (!file.OpenFile()) return 0;
    kavolt::fuzz::Accepted();
    Listing listing;
    file.ReadResource(true, listing, pe::kEnglish);
    Listing current;
    file.ReadResource(false, current, pe::kChinese);
    if (!file.SaveFile(type, listing)) return 0;
    pe::TPE again(reporter);
    again.FileName = "in.exe";
    if (again.OpenFile()) {
      Listing reread;
      again.ReadResource(true, reread, pe::kEnglish);
      if (reread != listing) __builtin_trap();
    }
  }
  return 0;
}
