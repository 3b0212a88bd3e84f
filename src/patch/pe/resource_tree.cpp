#include "patch/pe/resource_tree.h"

#include <algorithm>
#include <set>

namespace kavolt::patch::pe {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr int kLevels = 3;

class TreeReader {
 public:
  TreeReader(Bytes section, std::uint32_t rva) : section_(section), rva_(rva) {}

  ResourceTree Read() {
    ReadDirectory(0, 0);
    return std::move(tree_);
  }

 private:
  void Reach(std::uint64_t end) { tree_.extent = std::max<std::uint64_t>(tree_.extent, end); }

  int ReadDirectory(std::uint32_t offset, int level) {
    if (!visited_.insert(offset).second) {
      throw platform::MalformedData("a resource directory is reached twice");
    }
    ByteReader reader = ByteReader(section_).Slice(offset, kDirectoryHeaderSize);
    const Bytes header = reader.Take(kDirectoryHeaderSize);
    const std::uint32_t count =
        ByteReader(header).Slice(kNamedCountOffset, 2).Read<std::uint16_t>() +
        ByteReader(header).Slice(kIdCountOffset, 2).Read<std::uint16_t>();
    ByteReader entries =
        ByteReader(section_).Slice(offset + kDirectoryHeaderSize, count * kEntrySize);
    Reach(offset + kDirectoryHeaderSize + count * kEntrySize);
    const int index = static_cast<int>(tree_.directories.size());
    tree_.directories.push_back({std::string(platform::AsText(header)), {}});
    for (std::uint32_t i = 0; i < count; ++i) {
      Entry entry = ReadEntry(entries, level);
      tree_.directories[index].entries.push_back(std::move(entry));
    }
    return index;
  }

  Entry ReadEntry(ByteReader& entries, int level) {
    Entry entry;
    entry.nameField = entries.Read<std::uint32_t>();
    const std::uint32_t target = entries.Read<std::uint32_t>();
    if (entry.IsNamed()) entry.nameRecord = ReadName(entry.nameField & ~kNamedBit);
    if ((target & kDirectoryBit) == 0) {
      entry.data = ReadDataEntry(target);
    } else if (level + 1 < kLevels) {
      entry.directory = ReadDirectory(target & ~kDirectoryBit, level + 1);
    } else if (visited_.contains(target & ~kDirectoryBit)) {
      // Not followed, but a loop all the same, refused as the higher levels' loops are.
      throw platform::MalformedData("a resource directory is reached twice");
    } else {
      entry.directory = Entry::kTooDeep;
    }
    return entry;
  }

  std::string ReadName(std::uint32_t offset) {
    ByteReader reader = ByteReader(section_).Slice(
        offset, section_.size() - std::min<std::size_t>(offset, section_.size()));
    const std::uint16_t length = reader.Read<std::uint16_t>();
    reader.Skip(std::uint64_t{length} * 2);
    Reach(offset + reader.Position());
    return std::string(platform::AsText(section_.subspan(offset, reader.Position())));
  }

  DataEntry ReadDataEntry(std::uint32_t offset) {
    ByteReader reader = ByteReader(section_).Slice(offset, kDataEntrySize);
    Reach(offset + kDataEntrySize);
    DataEntry data{reader.Read<std::uint32_t>(), reader.Read<std::uint32_t>(),
                   reader.Read<std::uint32_t>(), reader.Read<std::uint32_t>()};
    const Bytes bytes = DataOf(section_, rva_, data);
    Reach(static_cast<std::uint64_t>(bytes.data() - section_.data()) + bytes.size());
    return data;
  }

  Bytes section_;
  std::uint32_t rva_;
  ResourceTree tree_;
  std::set<std::uint32_t> visited_;
};

}  // namespace

ResourceTree ParseResourceTree(Bytes section, std::uint32_t sectionRva) {
  return TreeReader(section, sectionRva).Read();
}

Bytes DataOf(Bytes section, std::uint32_t sectionRva, const DataEntry& data) {
  if (data.rva < sectionRva) throw platform::MalformedData("resource data lie before the section");
  return ByteReader(section).Slice(data.rva - sectionRva, data.size).Take(data.size);
}

}  // namespace kavolt::patch::pe
