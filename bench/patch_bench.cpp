#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "comparison.h"
#include "patch/driver.h"
#include "patch/listing.h"
#include "patch/pe/pe_file.h"
#include "patch/ui/patcher_windows.h"
#include "support/sandbox.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

namespace fs = std::filesystem;
using patch::Listing;
using patch::TranslationList;

constexpr std::size_t kItemsPerMenu = 9;
constexpr std::size_t kFileSize = 20 << 20;

class QuietReporter : public patch::Reporter {
 public:
  void Error(std::string_view) override {}
  void Warning(std::string_view) override {}
};

// A program of about 20 MB whose resources are `menus` menus of ten texts each, and a pack with as
// many lines as the listing, half of which match.
struct Subject {
  const test::Sandbox sandbox;
  TranslationList pack;
};

Subject& Prepare(std::size_t menus) {
  static std::map<std::size_t, std::unique_ptr<Subject>> made;
  if (auto found = made.find(menus); found != made.end()) return *found->second;
  auto subject = std::make_unique<Subject>();
  std::string script;
  std::string pack = ":big.exe\n";
  for (std::size_t m = 1; m <= menus; ++m) {
    script += fmt::format("{} MENU\nBEGIN\n  POPUP \"Menu {}\"\n  BEGIN\n", m, m);
    for (std::size_t i = 0; i < kItemsPerMenu; ++i) {
      script += fmt::format("    MENUITEM \"Item {} of {}\", {}\n", i, m, 100 + i);
      const bool matches = (m * kItemsPerMenu + i) % 2 == 0;
      pack += fmt::format("#Item\\s{}\\sof\\s{}{}@#Eintrag\\s{}\\svon\\s{}\n", i, m,
                          matches ? "" : "x", i, m);
    }
    pack += fmt::format("#Other\\s{}@#Anderes\\s{}\n", m, m);
    script += "  END\nEND\n";
  }
  test::WriteFile("padding.bin", std::string(kFileSize, '\x11'));
  script += "1 RCDATA \"padding.bin\"\n";
  test::WriteFile("big.rc", script);
  test::WriteFile("main.c", "int main(void) { return 0; }\n");
  test::RunCommand(
      "i686-w64-mingw32-windres big.rc -O coff -o big.o && "
      "i686-w64-mingw32-gcc -s main.c big.o -o original.exe 2>&1");
  QuietReporter reporter;
  subject->pack = TranslationList::Parse(pack, reporter);
  return *made.emplace(menus, std::move(subject)).first->second;
}

// One module's step on a fresh copy: list, translate (or not), save.
void PatchOnce(const Subject& subject, bool translate) {
  QuietReporter reporter;
  patch::pe::TPE file(reporter);
  const fs::path path = subject.sandbox.Folder() / "big.exe";
  file.FileName = path.string();
  if (!file.OpenFile()) return;
  Listing listing;
  file.ReadResource(true, listing, patch::pe::kEnglish);
  file.ReadAuthor(patch::pe::kChinese);
  const Listing translated = translate ? subject.pack.Translate(listing, "big.exe") : listing;
  file.SaveFile(patch::pe::SaveType::Chinese, translated);
}

Measurement Patching(std::size_t menus, bool translate) {
  return [=](benchmark::State& state) {
    Subject& subject = Prepare(menus);
    const fs::path folder = subject.sandbox.Folder();
    if (!fs::exists(folder / "original.exe")) state.SkipWithError("no mingw tools");
    for (auto _ : state) {
      state.PauseTiming();
      fs::copy_file(folder / "original.exe", folder / "big.exe",
                    fs::copy_options::overwrite_existing);
      state.ResumeTiming();
      PatchOnce(subject, translate);
    }
  };
}

// The options form's run of one module, with the progress form on the screen or without it.
Measurement PatchingWithProgress(bool window) {
  return [=](benchmark::State& state) {
    Subject& subject = Prepare(5000);
    const fs::path folder = subject.sandbox.Folder();
    if (!fs::exists(folder / "original.exe")) state.SkipWithError("no mingw tools");
    EnsureApplication();
    QuietReporter reporter;
    const patch::presenters::PatcherData data{"bench", {}, subject.pack};
    patch::ui::PatcherWindows windows(data, reporter, "");
    for (auto _ : state) {
      state.PauseTiming();
      fs::copy_file(folder / "original.exe", folder / "big.exe",
                    fs::copy_options::overwrite_existing);
      patch::PatchProgress* progress = window ? &windows.OpenProgress() : nullptr;
      state.ResumeTiming();
      patch::PatchModule(folder / "big.exe", patch::pe::SaveType::Chinese, subject.pack, {},
                         reporter, progress);
      state.PauseTiming();
      windows.CloseProgress();
      state.ResumeTiming();
    }
  };
}

constexpr std::size_t kLibraryData = 22 << 20;
constexpr std::size_t kLibraryStrings = 2000;

// A library of about 23 MB, most of it a data section of arbitrary bytes, whose resources are a
// menu and a string table, and a pack that translates all of them.
struct LibrarySubject {
  const test::Sandbox sandbox;
  TranslationList pack;
};

LibrarySubject& PrepareLibrary() {
  static LibrarySubject subject;
  static bool made = false;
  if (std::exchange(made, true)) return subject;
  std::string script = "1 MENU\nBEGIN\n  POPUP \"File\"\n  BEGIN\n";
  std::string pack = ":big.dll\n";
  for (std::size_t i = 0; i < kItemsPerMenu; ++i) {
    script += fmt::format("    MENUITEM \"Command {}\", {}\n", i, 100 + i);
    pack += fmt::format("#Command\\s{}@#Befehl\\s{}\n", i, i);
  }
  script += "  END\nEND\nSTRINGTABLE\nBEGIN\n";
  for (std::size_t i = 0; i < kLibraryStrings; ++i) {
    script += fmt::format("  {}, \"Message number {}\"\n", i, i);
    pack += fmt::format("#Message\\snumber\\s{}@#Meldung\\sNummer\\s{}\n", i, i);
  }
  script += "END\n";
  std::string data(kLibraryData, '\0');
  std::mt19937 random(1);
  for (char& byte : data) byte = static_cast<char>(random());
  test::WriteFile("data.bin", data);
  test::WriteFile("data.s", ".data\n.globl _table\n_table:\n.incbin \"data.bin\"\n");
  test::WriteFile("big.rc", script);
  test::WriteFile("main.c",
                  "extern const char table[];\n"
                  "__declspec(dllexport) int Entry(int i) { return table[i]; }\n");
  test::RunCommand(
      "i686-w64-mingw32-windres big.rc -O coff -o big.o && "
      "i686-w64-mingw32-gcc -s -shared -Wl,--no-insert-timestamp main.c data.s big.o -o "
      "original.dll 2>&1");
  QuietReporter reporter;
  subject.pack = TranslationList::Parse(pack, reporter);
  return subject;
}

void SyncFile(const fs::path& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// The library translated and saved, on a fresh copy of it each time.
void PatchLibrary(benchmark::State& state) {
  LibrarySubject& subject = PrepareLibrary();
  const fs::path folder = subject.sandbox.Folder();
  if (!fs::exists(folder / "original.dll")) return state.SkipWithError("no mingw tools");
  QuietReporter reporter;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(folder / "original.dll", folder / "big.dll",
                  fs::copy_options::overwrite_existing);
    // The copy's own way to the disk is no part of the patch.
    SyncFile(folder / "big.dll");
    state.ResumeTiming();
    patch::PatchModule(folder / "big.dll", patch::pe::SaveType::Chinese, subject.pack, {}, reporter,
                       nullptr);
  }
}

// The least that a save of the file costs: a copy of it, on the disk, made in this process as the
// patch's own save is, so that neither side pays for starting a program. The copy goes over one
// made before, so that it frees the old file's blocks as the patch's rename does, and each side
// syncs its new file once; neither syncs the folder, which the save does not need: after a crash
// its rename has either happened or not, and the file is the old one or the whole new one.
void CopyLibrary(benchmark::State& state) {
  LibrarySubject& subject = PrepareLibrary();
  const fs::path folder = subject.sandbox.Folder();
  if (!fs::exists(folder / "original.dll")) return state.SkipWithError("no mingw tools");
  for (auto _ : state) {
    std::error_code error;
    fs::copy_file(folder / "original.dll", folder / "copy.dll",
                  fs::copy_options::overwrite_existing, error);
    if (error) return state.SkipWithError("the copy failed");
    SyncFile(folder / "copy.dll");
  }
}

const Comparison kPatch("patch: 5,000 resources, 50,000-line pack", Patching(5000, true),
                        "the same rebuild untranslated", Patching(5000, false), 2.0);
const Comparison kPatchGrowth("patch: 20,000 resources, 200,000-line pack", Patching(20000, true),
                              "5,000 and 50,000", Patching(5000, true), 4.5);
const Comparison kPatchLibrary("patch: a 23 MB library, menu and 2,000 strings", PatchLibrary,
                               "a copy of it and fsync", CopyLibrary, 1.25);
const Comparison kPatchWindow("patch: a 20 MB program, each line on the progress form",
                              PatchingWithProgress(true), "the same without the form",
                              PatchingWithProgress(false), 1.5);

}  // namespace
}  // namespace kavolt::bench
