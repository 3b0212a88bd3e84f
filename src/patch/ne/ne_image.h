// The header and resource table of an NE file, checked, and the file laid out again around new
// resource data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::patch::ne {

struct NameInfo {
  std::uint16_t offset = 0;  // in resource units
  std::uint16_t length = 0;
  std::uint16_t flags = 0;
  std::uint16_t id = 0;
  std::size_t position = 0;  // of the entry in the resource table
};

struct TypeInfo {
  std::uint16_t type = 0;
  std::vector<NameInfo> names;
};

// A resource of the table, by its place in it.
struct ResourceRef {
  std::size_t type;
  std::size_t name;
};

struct ResourceTable {
  std::uint16_t shift = 0;
  std::vector<TypeInfo> types;

  const NameInfo& At(ResourceRef ref) const { return types[ref.type].names[ref.name]; }
  // Every resource, by old offset; equal offsets in table order.
  std::vector<ResourceRef> ByOffset() const;
};

struct NeImage {
  std::uint32_t neOffset = 0;
  std::uint16_t segmentCount = 0;
  std::uint16_t moduleCount = 0;
  std::uint16_t segmentTable = 0;
  std::uint16_t resourceTable = 0;
  std::uint16_t residentTable = 0;
  std::uint16_t importedNames = 0;
  std::uint32_t nonResident = 0;
  std::uint16_t segmentShift = 0;
  bool fastLoad = false;
  std::uint16_t fastLoadOffset = 0;
  std::uint16_t fastLoadLength = 0;
  ResourceTable table;
  std::uint32_t tableSize = 0;
  std::uint32_t firstSector = 0;  // in resource units
  std::uint64_t dataStart = 0;    // bytes
  std::uint64_t dataEnd = 0;
  bool marked = false;
  std::uint32_t savedSize = 0;

  std::size_t TableStart() const { return neOffset + resourceTable; }
};

struct ImageRefusal {
  enum Kind { NotNe, NoResources } kind;
};

// Throws ImageRefusal.
NeImage ParseImage(platform::Bytes file);
// The resource table alone, as it is kept in a saved block. Throws platform::MalformedData.
ResourceTable ParseTable(platform::Bytes table);

std::vector<std::string> ReadImports(platform::Bytes file, const NeImage& image);

// Where a position of the old file lands in the new one: positions inside the resource data move
// with the growth of the resources in front, those behind by the whole (padded) growth.
class PositionMap {
 public:
  struct Growth {
    std::uint64_t start;
    std::int64_t bytes;
  };
  PositionMap(std::uint64_t dataStart, std::uint64_t dataEnd, std::vector<Growth> growths,
              std::int64_t total)
      : dataStart_(dataStart), dataEnd_(dataEnd), growths_(std::move(growths)), total_(total) {}

  std::int64_t Shift(std::uint64_t position) const;
  std::int64_t Total() const { return total_; }

 private:
  std::uint64_t dataStart_;
  std::uint64_t dataEnd_;
  std::vector<Growth> growths_;
  std::int64_t total_;
};

// The file with its resource table and data replaced and everything behind moved; none when a
// moved offset or length no longer fits its field.
std::optional<std::string> Relayout(platform::Bytes file, std::uint64_t fileEnd,
                                    const NeImage& image, std::string_view table,
                                    std::string_view data, const PositionMap& map);

}  // namespace kavolt::patch::ne
