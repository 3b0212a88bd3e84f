#include "patch/ne/ne_image.h"

#include <algorithm>

#include "patch/byte_sink.h"

namespace kavolt::patch::ne {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::uint32_t kNewHeaderField = 60;
constexpr std::size_t kHeaderSize = 64;
constexpr std::string_view kSignature = "NE";
constexpr std::size_t kNameInfoSize = 12;
constexpr std::size_t kTypeReserved = 4;
constexpr std::uint16_t kLargestShift = 15;
constexpr std::uint8_t kFastLoadFlag = 0x08;
constexpr std::size_t kSegmentEntrySize = 8;
constexpr std::uint64_t kFullSegment = 0x10000;
constexpr std::string_view kMarkerTag{"MWKAVRC\0", 8};
constexpr std::size_t kMarkerSize = 16;

enum HeaderField : std::size_t {
  kSegmentCount = 0x1C,
  kModuleCount = 0x1E,
  kSegmentTable = 0x22,
  kResourceTable = 0x24,
  kResidentTable = 0x26,
  kImportedNames = 0x2A,
  kNonResident = 0x2C,
  kSegmentShift = 0x32,
  kOtherFlags = 0x37,
  kFastLoadOffset = 0x38,
  kFastLoadLength = 0x3A,
};

[[noreturn]] void Refuse(ImageRefusal::Kind kind = ImageRefusal::NotNe) {
  throw ImageRefusal{kind};
}

void Require(bool condition) {
  if (!condition) Refuse();
}

template <class T>
T Field(ByteReader header, std::size_t offset) {
  header.Seek(offset);
  return header.Read<T>();
}

void ReadHeader(ByteReader header, NeImage& image) {
  Require(platform::AsText(header.Take(2)) == kSignature);
  image.segmentCount = Field<std::uint16_t>(header, kSegmentCount);
  image.moduleCount = Field<std::uint16_t>(header, kModuleCount);
  image.segmentTable = Field<std::uint16_t>(header, kSegmentTable);
  image.resourceTable = Field<std::uint16_t>(header, kResourceTable);
  image.residentTable = Field<std::uint16_t>(header, kResidentTable);
  image.importedNames = Field<std::uint16_t>(header, kImportedNames);
  image.nonResident = Field<std::uint32_t>(header, kNonResident);
  image.segmentShift = Field<std::uint16_t>(header, kSegmentShift);
  image.fastLoad = (Field<std::uint8_t>(header, kOtherFlags) & kFastLoadFlag) != 0;
  image.fastLoadOffset = Field<std::uint16_t>(header, kFastLoadOffset);
  image.fastLoadLength = Field<std::uint16_t>(header, kFastLoadLength);
  Require(image.segmentShift <= kLargestShift);
}

// The resources' place: from the lowest offset to the largest end, with no two overlapping.
void FindData(NeImage& image, std::uint64_t fileEnd) {
  const std::vector<ResourceRef> order = image.table.ByOffset();
  if (order.empty()) Refuse(ImageRefusal::NoResources);
  const std::uint16_t shift = image.table.shift;
  image.firstSector = image.table.At(order.front()).offset;
  std::uint64_t end = 0;
  for (const ResourceRef ref : order) {
    const NameInfo& name = image.table.At(ref);
    const std::uint64_t start = std::uint64_t{name.offset} << shift;
    Require(start >= end);
    end = start + (std::uint64_t{name.length} << shift);
  }
  image.dataStart = std::uint64_t{image.firstSector} << shift;
  image.dataEnd = end;
  Require(image.dataEnd <= fileEnd);
  Require(image.TableStart() + image.tableSize <= image.dataStart);
  Require(image.neOffset + kHeaderSize <= image.dataStart);
  const std::uint64_t segments = image.neOffset + image.segmentTable;
  const std::uint64_t segmentsEnd =
      segments + std::uint64_t{image.segmentCount} * kSegmentEntrySize;
  Require(segmentsEnd <= image.dataStart);
  // The header, the segment table and the resource table are each rewritten, so none may overlap.
  Require(image.resourceTable >= kHeaderSize &&
          (image.segmentCount == 0 || image.segmentTable >= kHeaderSize));
  Require(segmentsEnd <= image.TableStart() || segments >= image.TableStart() + image.tableSize);
}

void FindMarker(Bytes file, NeImage& image) {
  if (file.size() < kMarkerSize) return;
  ByteReader marker = ByteReader(file).Slice(file.size() - kMarkerSize, kMarkerSize);
  if (platform::AsText(marker.Take(kMarkerTag.size())) != kMarkerTag) return;
  image.marked = true;
  image.savedSize = marker.Read<std::uint32_t>();
}

}  // namespace

std::vector<ResourceRef> ResourceTable::ByOffset() const {
  std::vector<ResourceRef> order;
  for (std::size_t t = 0; t < types.size(); ++t) {
    for (std::size_t n = 0; n < types[t].names.size(); ++n) order.push_back({t, n});
  }
  std::ranges::stable_sort(order, {}, [&](ResourceRef ref) { return At(ref).offset; });
  return order;
}

ResourceTable ParseTable(Bytes bytes) {
  ByteReader reader(bytes);
  ResourceTable table;
  table.shift = reader.Read<std::uint16_t>();
  if (table.shift > kLargestShift) throw platform::MalformedData("resource shift too large");
  for (;;) {
    const std::uint16_t type = reader.Read<std::uint16_t>();
    if (type == 0) break;
    const std::uint16_t count = reader.Read<std::uint16_t>();
    reader.Skip(kTypeReserved);
    TypeInfo info{type, {}};
    for (std::uint16_t i = 0; i < count; ++i) {
      NameInfo name;
      name.position = reader.Position();
      ByteReader entry = reader.Slice(reader.Position(), kNameInfoSize);
      reader.Skip(kNameInfoSize);
      name.offset = entry.Read<std::uint16_t>();
      name.length = entry.Read<std::uint16_t>();
      name.flags = entry.Read<std::uint16_t>();
      name.id = entry.Read<std::uint16_t>();
      info.names.push_back(name);
    }
    table.types.push_back(std::move(info));
  }
  return table;
}

NeImage ParseImage(Bytes bytes) {
  const ByteReader file(bytes);
  try {
    NeImage image;
    image.neOffset = file.Slice(kNewHeaderField, 4).Read<std::uint32_t>();
    ReadHeader(file.Slice(image.neOffset, kHeaderSize), image);
    FindMarker(bytes, image);
    Require(image.residentTable >= image.resourceTable);
    image.tableSize = image.residentTable - image.resourceTable;
    image.table = ParseTable(file.Slice(image.TableStart(), image.tableSize).Take(image.tableSize));
    std::uint64_t fileEnd = bytes.size();
    if (image.marked) {
      Require(image.savedSize >= image.tableSize && image.savedSize <= fileEnd - kMarkerSize);
      fileEnd -= kMarkerSize + image.savedSize;
    }
    FindData(image, fileEnd);
    return image;
  } catch (const platform::MalformedData&) {
    Refuse();
  }
}

std::vector<std::string> ReadImports(Bytes bytes, const NeImage& image) {
  std::vector<std::string> modules;
  try {
    ByteReader names = ByteReader(bytes).Slice(
        image.neOffset + image.importedNames,
        bytes.size() - std::min<std::size_t>(bytes.size(), image.neOffset + image.importedNames));
    names.Skip(1);
    for (std::uint16_t i = 0; i < image.moduleCount; ++i) {
      modules.emplace_back(platform::AsText(names.Take(names.Read<std::uint8_t>())));
    }
  } catch (const platform::MalformedData&) {
    Refuse();
  }
  return modules;
}

std::int64_t PositionMap::Shift(std::uint64_t position) const {
  if (position < dataStart_) return 0;
  if (position >= dataEnd_) return total_;
  std::int64_t shift = 0;
  for (const Growth& growth : growths_) {
    if (growth.start >= position) break;
    shift += growth.bytes;
  }
  return shift;
}

namespace {

// A position in units of 2^shift and, optionally, a length in bytes or in units, moved.
struct Moved {
  std::int64_t position;
  std::int64_t length;
};

Moved Move(const PositionMap& map, std::uint64_t units, int shift, std::uint64_t length,
           int lengthShift) {
  const std::uint64_t start = units << shift;
  const std::uint64_t end = start + (length << lengthShift);
  const std::int64_t before = map.Shift(start);
  const std::int64_t after = map.Shift(end);
  return {(static_cast<std::int64_t>(start) + before) >> shift,
          (static_cast<std::int64_t>(length << lengthShift) + after - before) >> lengthShift};
}

bool Fits16(std::int64_t value) { return value >= 0 && value <= 0xFFFF; }

}  // namespace

std::optional<std::string> Relayout(Bytes file, std::uint64_t fileEnd, const NeImage& image,
                                    std::string_view table, std::string_view data,
                                    const PositionMap& map) {
  std::string out(platform::AsText(file.first(image.dataStart)));
  out.append(data);
  out.append(platform::AsText(file.subspan(image.dataEnd, fileEnd - image.dataEnd)));
  out.replace(image.TableStart(), table.size(), table);
  const std::size_t header = image.neOffset;
  for (std::uint16_t i = 0; i < image.segmentCount; ++i) {
    const std::size_t entry = header + image.segmentTable + i * kSegmentEntrySize;
    const std::uint16_t offset = Peek16(out, entry);
    if (offset == 0) continue;
    const std::uint16_t length = Peek16(out, entry + 2);
    const Moved moved =
        Move(map, offset, image.segmentShift, length == 0 ? kFullSegment : length, 0);
    if (!Fits16(moved.position) || moved.length > static_cast<std::int64_t>(kFullSegment))
      return std::nullopt;
    Poke16(out, entry, static_cast<std::uint16_t>(moved.position));
    Poke16(out, entry + 2, static_cast<std::uint16_t>(moved.length & 0xFFFF));
  }
  if (image.nonResident != 0) {
    Poke32(out, header + kNonResident,
           static_cast<std::uint32_t>(image.nonResident + map.Shift(image.nonResident)));
  }
  if (image.fastLoad) {
    const Moved moved = Move(map, image.fastLoadOffset, image.segmentShift, image.fastLoadLength,
                             image.segmentShift);
    if (!Fits16(moved.position) || !Fits16(moved.length)) return std::nullopt;
    Poke16(out, header + kFastLoadOffset, static_cast<std::uint16_t>(moved.position));
    Poke16(out, header + kFastLoadLength, static_cast<std::uint16_t>(moved.length));
  }
  return out;
}

}  // namespace kavolt::patch::ne
