// The three-level resource directory of a PE resource section (type, name, language), read with
// every offset checked, and the section rebuilt from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::patch::pe {

inline constexpr std::uint32_t kNamedBit = 0x80000000;
inline constexpr std::uint32_t kDirectoryBit = 0x80000000;
inline constexpr std::size_t kDirectoryHeaderSize = 16;
inline constexpr std::size_t kNamedCountOffset = 12;
inline constexpr std::size_t kIdCountOffset = 14;

struct DataEntry {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
  std::uint32_t codePage = 0;
  std::uint32_t reserved = 0;
};

// An entry leads to a directory of the next level, or holds a data entry. Below the language
// level no directory is followed.
struct Entry {
  static constexpr int kLeaf = -1;
  static constexpr int kTooDeep = -2;

  std::uint32_t nameField = 0;
  std::string nameRecord;  // length word and units of a named entry
  int directory = kLeaf;
  DataEntry data;

  bool IsNamed() const { return (nameField & kNamedBit) != 0; }
  std::uint16_t Identifier() const { return static_cast<std::uint16_t>(nameField & 0xFFFF); }
};

struct Directory {
  std::string header;
  std::vector<Entry> entries;
};

struct ResourceTree {
  std::vector<Directory> directories;  // the root first
  std::uint32_t extent = 0;            // the end of the last byte that the tree uses

  const Directory& Root() const { return directories.front(); }
  const Directory& Below(const Entry& entry) const { return directories.at(entry.directory); }
};

// Throws platform::MalformedData when an offset, count, name or data address leaves the section
// or a directory is reached twice.
ResourceTree ParseResourceTree(platform::Bytes section, std::uint32_t sectionRva);

// The bytes of a data entry in the section.
platform::Bytes DataOf(platform::Bytes section, std::uint32_t sectionRva, const DataEntry& data);

}  // namespace kavolt::patch::pe
