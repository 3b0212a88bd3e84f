// The headers of a 32-bit PE file, checked, and the file laid out again around a new resource
// section.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "patch/reporter.h"
#include "patch/spliced_file.h"
#include "platform/byte_reader.h"

namespace kavolt::patch::pe {

inline constexpr std::string_view kMarkerTag{"MWKAVRC\0", 8};
inline constexpr std::size_t kMarkerSize = 16;

struct Section {
  std::string name;  // 8 bytes, zero-padded
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t sizeOfRawData = 0;
  std::uint32_t pointerToRawData = 0;
};

struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

enum DirectoryIndex : std::size_t {
  kImportDirectory = 1,
  kResourceDirectory = 2,
  kSecurityDirectory = 4,
  kRelocationDirectory = 5,
  kDebugDirectory = 6,
  kDirectoryCount = 16,
};

struct PeImage {
  std::uint32_t peOffset = 0;
  std::uint32_t symbolTable = 0;
  std::uint32_t symbolCount = 0;
  std::uint32_t fileAlignment = 0;
  std::uint32_t sectionAlignment = 0;
  std::uint32_t sizeOfImage = 0;
  std::uint32_t directoryCount = 0;
  std::array<DataDirectory, kDirectoryCount> directories{};
  std::vector<Section> sections;
  std::size_t resourceIndex = 0;
  std::size_t sectionTableEnd = 0;
  bool marked = false;
  std::uint32_t savedSize = 0;  // P of the marker

  const Section& Resource() const { return sections[resourceIndex]; }
};

// Why a file is not read.
struct ImageRefusal {
  enum Kind {
    NotExecutable,
    NotPe,
    NoResources,
    Overlapping,  // another section's raw data lie in the resource section's
    Damaged,      // the marker's saved block does not hold the unpatched resources
  } kind;
};

// Throws ImageRefusal.
PeImage ParseImage(platform::Bytes file);

// The names of the imported modules, each once whatever its letter case. Throws ImageRefusal.
std::vector<std::string> ReadImports(platform::Bytes file, const PeImage& image,
                                     Reporter& reporter);

// The file with the bytes from `start` to the end of the resource section's raw data replaced by
// `content`, in which the resource section's raw data begin at `dataOffset`; headers, sections,
// directories and file pointers behind follow. None when a section's address would move that the
// image uses.
struct Replacement {
  std::size_t start = 0;
  std::string content;
  std::uint32_t dataOffset = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t directorySize = 0;
};

// Its pieces are viewed in `file`, which must outlive it.
std::optional<SplicedFile> Relayout(platform::Bytes file, const PeImage& image,
                                    Replacement replacement);

}  // namespace kavolt::patch::pe
