// Every library of the product can be loaded and unloaded again and again without growing the
// process.

#include <gmock/gmock.h>
#include <link.h>
#include <malloc.h>

#include <fstream>
#include <set>
#include <span>

#include "abi/script_object.h"
#include "platform/library.h"
#include "support/session.h"

namespace kavolt {
namespace {

namespace fs = std::filesystem;
using abi::Action;
using abi::Outcome;

// Rounds before the measurement, so that caches of the loader and the allocator are settled.
constexpr int kWarmingCycles = 20;
// What the allocator and the loader may keep between rounds. Over the thousand cycles, a leak of
// 64 bytes a cycle, or of a page every 64 cycles, exceeds it.
constexpr std::size_t kHeapSlack = 64 << 10;
constexpr std::size_t kResidentSlack = 256 << 10;

std::set<std::string> MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    if (const auto slash = line.find('/'); slash != std::string::npos) {
      files.insert(line.substr(slash));
    }
  }
  return files;
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Whether the library, which must be loaded, asks to stay once loaded, as those do that use
// libraries which cannot be unloaded cleanly.
bool AsksToStay(const platform::Library&, const fs::path& path) {
  struct Search {
    std::string name;
    bool stays = false;
  } search{fs::canonical(path).string()};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& found = *static_cast<Search*>(data);
        if (found.name != info->dlpi_name) return 0;
        for (const ElfW(Phdr) & header : std::span(info->dlpi_phdr, info->dlpi_phnum)) {
          if (header.p_type != PT_DYNAMIC) continue;
          for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
               entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_FLAGS_1) found.stays = (entry->d_un.d_val & DF_1_NODELETE) != 0;
          }
        }
        return 1;
      },
      &search);
  return search.stays;
}

// Large blocks are mapped apart from the rest of the heap.
std::size_t HeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// Loads the library, starts and ends an instance through its entry for that if it has one, and
// unloads it.
void Cycle(const fs::path& path, const coreutil::HostLink& host) {
  const platform::Library library(path);
  auto* manage = library.Find<abi::InstanceEntry>("ZAVEModuleInit");
  if (manage == nullptr) return;
  const auto ask = [&](Action action) {
    return manage(host.Context(), static_cast<std::int32_t>(action), 0, host.Callback(), 0);
  };
  ASSERT_EQ(ask(Action::MayCreate), Outcome::Handled);
  ASSERT_EQ(ask(Action::Create), Outcome::Handled);
  ASSERT_EQ(ask(Action::Release), Outcome::Handled);
}

// A sanitized build keeps closed libraries mapped and its allocator keeps freed memory for a while,
// so there only the sanitizer's leak check at exit sees what the cycles leave, and fewer suffice.
#ifdef KAVOLT_KEEP_CLOSED_LIBRARIES
constexpr bool kMeasurable = false;
#else
constexpr bool kMeasurable = true;
#endif
constexpr int kCycles = kMeasurable ? 1000 : 100;

TEST(Libraries, LoadAndUnloadAThousandTimesWithoutGrowing) {
  test::Session session;
  std::set<fs::path> libraries;
  for (const auto& entry : fs::directory_iterator(platform::LibraryFolder())) {
    if (entry.path().extension() == ".so") libraries.insert(entry.path());
  }
  ASSERT_GE(libraries.size(), 8);
  for (const fs::path& path : libraries) {
    SCOPED_TRACE(path.filename().string());
    const std::string name = fs::canonical(path).string();
    const bool wasMapped = MappedFiles().contains(name);
    const bool staysMapped = wasMapped || AsksToStay(platform::Library(path), path);
    for (int i = 0; i < kWarmingCycles; ++i) Cycle(path, session.core.Host());
    const std::size_t heap = HeapBytes(), resident = ResidentBytes();
    for (int i = 0; i < kCycles && !HasFatalFailure(); ++i) Cycle(path, session.core.Host());
    if (!kMeasurable) continue;
    EXPECT_LT(HeapBytes(), heap + kHeapSlack);
    EXPECT_LT(ResidentBytes(), resident + kResidentSlack);
    EXPECT_EQ(MappedFiles().contains(name), staysMapped);
  }
}

}  // namespace
}  // namespace kavolt
