#include "objects/cfstream/directory_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::cfstream {
namespace {

using platform::ByteReader;
using platform::MalformedData;

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kFatOffset = 0x2C;    // the count of table sectors, then the directory
constexpr std::size_t kDifatOffset = 0x44;  // the first sector of the table's index, its count
constexpr int kHeaderFatSlots = 109;
constexpr int kMinSectorShift = 7;
constexpr int kMaxSectorShift = 16;
constexpr std::size_t kSectorShiftOffset = 0x1E;

constexpr std::uint32_t kLastSpecialSector = 0xFFFFFFFA;  // larger numbers mark no sector
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kNameLengthOffset = 64;  // in bytes, the final zero included
constexpr std::size_t kLinksOffset = 68;       // left, right, child
constexpr std::uint16_t kMaxNameBytes = 64;

struct Header {
  int sectorShift = 0;
  std::uint32_t fatSectors = 0;
  std::uint32_t firstDirectorySector = 0;
  std::uint32_t firstIndexSector = 0;
  std::uint32_t indexSectors = 0;
  std::vector<std::uint32_t> fatLocations;  // those that the header holds
};

struct Entry {
  std::uint32_t links[3];  // left, right, child
  std::uint16_t nameBytes;
};

// Sectors by number; the header takes the place of sector -1.
class SectorFile {
 public:
  SectorFile(int descriptor, int sectorShift) : descriptor_(descriptor), shift_(sectorShift) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) throw MalformedData("the file cannot be examined");
    const auto size = static_cast<std::uint64_t>(status.st_size);
    count_ = (size >> shift_) == 0 ? 0 : ((size + SectorSize() - 1) >> shift_) - 1;
  }

  std::size_t SectorSize() const { return std::size_t{1} << shift_; }
  std::uint64_t Count() const { return count_; }

  // A short last sector reads as if it were filled with zeros.
  std::vector<std::uint8_t> Read(std::uint32_t sector) const {
    if (sector >= count_) throw MalformedData("a sector lies beyond the end of the file");
    std::vector<std::uint8_t> bytes(SectorSize());
    const auto offset = static_cast<off_t>((std::uint64_t{sector} + 1) << shift_);
    if (pread(descriptor_, bytes.data(), bytes.size(), offset) <= 0) {
      throw MalformedData("a sector cannot be read");
    }
    return bytes;
  }

 private:
  int descriptor_;
  int shift_;
  std::uint64_t count_ = 0;
};

Header ReadHeader(int descriptor) {
  std::vector<std::uint8_t> bytes(kHeaderSize);
  if (pread(descriptor, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    throw MalformedData("the header is cut short");
  }
  ByteReader reader(bytes);
  Header header;
  reader.Seek(kSectorShiftOffset);
  header.sectorShift = reader.Read<std::uint16_t>();
  if (header.sectorShift < kMinSectorShift || header.sectorShift > kMaxSectorShift) {
    throw MalformedData("the sector size is not one of a compound file");
  }
  reader.Seek(kFatOffset);
  header.fatSectors = reader.Read<std::uint32_t>();
  header.firstDirectorySector = reader.Read<std::uint32_t>();
  reader.Seek(kDifatOffset);
  header.firstIndexSector = reader.Read<std::uint32_t>();
  header.indexSectors = reader.Read<std::uint32_t>();
  for (int i = 0; i < kHeaderFatSlots; ++i) header.fatLocations.push_back(reader.Read<uint32_t>());
  return header;
}

// Where the sectors of the allocation table are: the header's slots, then a chain of index
// sectors whose last word leads to the next.
std::vector<std::uint32_t> LocateFat(const Header& header, const SectorFile& file) {
  if (header.fatSectors > file.Count()) throw MalformedData("the allocation table is too long");
  std::vector<std::uint32_t> locations = header.fatLocations;
  const std::size_t perSector = file.SectorSize() / sizeof(std::uint32_t) - 1;
  std::uint32_t next = header.firstIndexSector;
  for (std::uint32_t i = 0; i < header.indexSectors && locations.size() < header.fatSectors; ++i) {
    const std::vector<std::uint8_t> sector = file.Read(next);
    ByteReader reader(sector);
    for (std::size_t j = 0; j < perSector; ++j) locations.push_back(reader.Read<std::uint32_t>());
    next = reader.Read<std::uint32_t>();
  }
  if (locations.size() < header.fatSectors) throw MalformedData("the allocation table is cut");
  locations.resize(header.fatSectors);
  return locations;
}

std::vector<std::uint32_t> ReadFat(const Header& header, const SectorFile& file) {
  std::vector<std::uint32_t> fat;
  for (const std::uint32_t location : LocateFat(header, file)) {
    const std::vector<std::uint8_t> sector = file.Read(location);
    ByteReader reader(sector);
    while (reader.Remaining() > 0) fat.push_back(reader.Read<std::uint32_t>());
  }
  return fat;
}

// The directory's sectors in order. A chain that comes back to a sector is refused.
std::vector<std::uint32_t> FollowChain(const std::vector<std::uint32_t>& fat, std::uint32_t start) {
  std::vector<std::uint32_t> chain;
  std::vector<bool> seen(fat.size());
  for (std::uint32_t sector = start; sector != kEndOfChain; sector = fat[sector]) {
    if (sector > kLastSpecialSector || sector >= fat.size() || seen[sector]) {
      throw MalformedData("the directory's chain of sectors is broken");
    }
    seen[sector] = true;
    chain.push_back(sector);
  }
  return chain;
}

std::vector<Entry> ReadEntries(const SectorFile& file, const std::vector<std::uint32_t>& chain) {
  std::vector<Entry> entries;
  for (const std::uint32_t sector : chain) {
    const std::vector<std::uint8_t> bytes = file.Read(sector);
    for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
      ByteReader reader(platform::Bytes(bytes).subspan(at, kEntrySize));
      Entry entry{};
      reader.Seek(kNameLengthOffset);
      entry.nameBytes = reader.Read<std::uint16_t>();
      reader.Seek(kLinksOffset);
      for (std::uint32_t& link : entry.links) link = reader.Read<std::uint32_t>();
      entries.push_back(entry);
    }
  }
  if (entries.empty()) throw MalformedData("the directory is empty");
  return entries;
}

// From the root, depth first, with a stack of its own.
void WalkTree(const std::vector<Entry>& entries) {
  struct Step {
    std::uint32_t entry;
    int pathLength;
  };
  std::vector<bool> reached(entries.size());
  std::vector<Step> pending{{0, 0}};
  reached[0] = true;
  while (!pending.empty()) {
    const Step step = pending.back();
    pending.pop_back();
    const Entry& entry = entries[step.entry];
    if (entry.nameBytes > kMaxNameBytes) throw MalformedData("a name is too long");
    for (const std::uint32_t link : entry.links) {
      if (link == kNoEntry) continue;
      if (link >= entries.size()) throw MalformedData("a link leads outside the directory");
      if (reached[link]) throw MalformedData("an entry is reached twice");
      if (step.pathLength >= kMaxLinkPath)
        throw MalformedData("the directory is nested too deeply");
      reached[link] = true;
      pending.push_back({link, step.pathLength + 1});
    }
  }
}

}  // namespace

void CheckDirectory(int descriptor) {
  const Header header = ReadHeader(descriptor);
  const SectorFile file(descriptor, header.sectorShift);
  const std::vector<std::uint32_t> fat = ReadFat(header, file);
  WalkTree(ReadEntries(file, FollowChain(fat, header.firstDirectorySector)));
}

}  // namespace kavolt::cfstream
