// A metafile, exported with settings that its length chooses.

#include <array>

#include "abi/pdf_export.h"
#include "fuzz_target.h"
#include "platform/library.h"
#include "support/sandbox.h"

namespace {

using namespace kavolt;

// The low resolutions keep the raster player fast.
constexpr std::array kSettings{
    "[PDF]\nDestRastOperRes=9\n[Compression]\nMnImageCompression=1\nClrImageCompression=3\n",
    "[PDF]\nDestRastOper=3\nDestRastOperRes=9\n",
    "[PDF]\nDestRastOper=1\nDestRastOperRes=9\nColor Translation=2\n[Fonts]\nEmbed=2\n"
    "[Compression]\nMnImageCompression=3\nASCIIEncoding=1\n",
    "[PDF]\nDestRastOperRes=9\nColor Translation=4\n[Fonts]\nEmbed=2\nOutlineMode=1\n"
    "[Compression]\nMnImageCompression=2\nTextCompression=1\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const platform::Library library(test::PluginPath(abi::kPdfExportName));
  const test::Sandbox sandbox;
  test::WriteFile("settings.ini", kSettings[size / 4 % kSettings.size()]);
  const abi::Metafile metafile{data, size};
  if (library.Find<abi::PdfExportEntry>(abi::kPdfExportName)(&metafile, "/dev/null", "settings.ini",
                                                             nullptr, nullptr)) {
    fuzz::Accepted();
  }
  return 0;
}
