// Any text as the export's settings file, with which kept pictures of text, a masked bitmap and a
// palette are exported: whatever the settings say, the export writes a whole PDF file or says why
// it did not.

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "abi/pdf_export.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "platform/library.h"
#include "support/sandbox.h"

namespace {

constexpr std::array kPictures{"text.emf", "masked-bitmap.emf", "palette.emf"};

std::vector<std::string> ReadPictures() {
  std::vector<std::string> pictures;
  for (const char* name : kPictures)
    pictures.push_back(kavolt::test::ReadFile(std::filesystem::path(KAVOLT_FUZZ_PICTURES) / name));
  return pictures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  static const platform::Library library(test::PluginPath(abi::kPdfExportName));
  static const std::vector<std::string> pictures = ReadPictures();
  const test::Sandbox sandbox;
  test::WriteFile("settings.ini", platform::AsText({data, size}));
  auto* exportPdf = library.Find<abi::PdfExportEntry>(abi::kPdfExportName);
  for (const std::string& picture : pictures) {
    const abi::Metafile metafile{picture.data(), picture.size()};
    if (exportPdf(&metafile, "out.pdf", "settings.ini", nullptr, nullptr) == 0) continue;
    const std::string written = test::ReadFile("out.pdf");
    if (!written.starts_with("%PDF-") || !written.ends_with("%%EOF\n")) std::abort();
    fuzz::Accepted();
  }
  return 0;
}
