#include <cmath>
#include <cstdlib>

#include "abi/pdf_export.h"
#include "comparison.h"
#include "platform/library.h"
#include "support/metafile_builder.h"
#include "support/sandbox.h"

namespace kavolt::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "KAVOLT_BENCH_METAFILES";

// Skips the row if there are none.
std::vector<fs::path> Pictures(benchmark::State& state) {
  std::vector<fs::path> pictures;
  const char* folder = std::getenv(kFolderVariable);
  std::error_code unreadable;
  const fs::path absolute = fs::absolute(folder != nullptr ? folder : "", unreadable);
  if (folder != nullptr && *folder != '\0' && !unreadable) {
    for (fs::directory_iterator entry(absolute, unreadable), end; !unreadable && entry != end;
         entry.increment(unreadable)) {
      if (entry->path().extension() == ".emf") pictures.push_back(entry->path());
    }
  }
  if (pictures.empty()) state.SkipWithError("set KAVOLT_BENCH_METAFILES to a folder of .emf files");
  return pictures;
}

// Whole runs of a program, start-up included, on copies of the pictures with plain names.
void TimeProgram(benchmark::State& state, const std::string& command) {
  const std::vector<fs::path> pictures = Pictures(state);
  const test::Sandbox sandbox;
  std::string script;
  for (int number = 0; const fs::path& picture : pictures) {
    const std::string name = std::to_string(++number);
    fs::copy_file(picture, name + ".emf");
    script += "export pdf " + name + ".emf " + name + ".pdf\n";
  }
  test::WriteFile("all.kgs", script);
  const auto run = [&] { return test::RunCommand(command + " 2>&1").status == 0; };
  if (pictures.empty()) return;
  if (!run()) return state.SkipWithError("the program is not installed, or it failed");
  for (auto _ : state) run();
}

void ExportPictures(benchmark::State& state) {
  TimeProgram(state, '"' + test::ProgramPath("scrivel").string() + "\" --user-dir user all.kgs");
}

void ExportWithOffice(benchmark::State& state) {
  TimeProgram(
      state, "soffice -env:UserInstallation=file://$PWD/profile --headless --convert-to pdf *.emf");
}

// A million segments in all, each a record of its own, in so many plots.
Measurement ExportPlots(int plots) {
  return [plots](benchmark::State& state) {
    const int segments = 1'000'000 / plots;
    test::MetafileBuilder plot;
    plot.Add(gfx::RecordType::SetMapMode, {8}).Add(gfx::RecordType::SetWindowExt, {100, 100});
    for (int i = 0; i < segments; ++i) {
      plot.Add(gfx::RecordType::LineTo,
               {i % 14'400, std::lround(7200 + 7000 * std::sin(i * 0.01))});
    }
    const std::string bytes = plot.Bytes();
    const abi::Metafile metafile{bytes.data(), bytes.size()};
    const platform::Library library(test::PluginPath(abi::kPdfExportName));
    auto* entry = library.Find<abi::PdfExportEntry>(abi::kPdfExportName);
    for (auto _ : state) {
      for (int i = 0; i < plots; ++i) entry(&metafile, "/dev/null", nullptr, nullptr, nullptr);
    }
  };
}

const Comparison kPictures("export pdf, a folder of pictures", ExportPictures, "LibreOffice",
                           ExportWithOffice, 0.2);
const Comparison kGrowth("export pdf, a plot of 1,000,000 segments", ExportPlots(1),
                         "10 plots of 100,000", ExportPlots(10), 1.5);

}  // namespace
}  // namespace kavolt::bench
