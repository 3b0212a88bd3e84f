#include "patch/pe/pe_image.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "patch/byte_sink.h"

namespace kavolt::patch::pe {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::uint16_t kDosMagic = 0x5A4D;
constexpr std::uint32_t kDosHeaderSize = 64;
constexpr std::uint32_t kNewHeaderField = 60;
constexpr std::string_view kPeSignature{"PE\0\0", 4};
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32OptionalSize = 224;
constexpr std::size_t kFileHeaderOffset = 4;
constexpr std::size_t kSymbolTableOffset = kFileHeaderOffset + 8;
constexpr std::size_t kOptionalOffset = 24;
constexpr std::size_t kHeaderBlockSize = kOptionalOffset + kPe32OptionalSize;  // 248
constexpr std::size_t kSizeOfImageOffset = kOptionalOffset + 56;
constexpr std::size_t kDirectoriesOffset = kOptionalOffset + 96;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint32_t kSmallestAlignment = 16;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::size_t kModuleNameLimit = 1024;
constexpr std::size_t kDebugEntrySize = 28;
constexpr std::size_t kDebugPointerOffset = 24;
constexpr std::string_view kResourceName{".rsrc\0\0\0", 8};
constexpr std::string_view kImportName{".idata\0\0", 8};
constexpr std::string_view kNameTooLong = "引入模块文件名太长，已经被截断：\n";

[[noreturn]] void Refuse(ImageRefusal::Kind kind) { throw ImageRefusal{kind}; }

void Require(bool condition) {
  if (!condition) Refuse(ImageRefusal::NotPe);
}

bool IsAlignment(std::uint32_t value) {
  return value >= kSmallestAlignment && std::has_single_bit(value);
}

Section ReadSection(ByteReader reader) {
  Section section;
  section.name = std::string(platform::AsText(reader.Take(8)));
  section.virtualSize = reader.Read<std::uint32_t>();
  section.virtualAddress = reader.Read<std::uint32_t>();
  section.sizeOfRawData = reader.Read<std::uint32_t>();
  section.pointerToRawData = reader.Read<std::uint32_t>();
  return section;
}

void ReadHeaders(ByteReader file, PeImage& image) {
  ByteReader header = file.Slice(image.peOffset, kHeaderBlockSize);
  Require(platform::AsText(header.Take(4)) == kPeSignature);
  header.Skip(2);  // machine
  const std::uint16_t sectionCount = header.Read<std::uint16_t>();
  header.Skip(4);
  image.symbolTable = header.Read<std::uint32_t>();
  image.symbolCount = header.Read<std::uint32_t>();
  Require(header.Read<std::uint16_t>() == kPe32OptionalSize);
  header.Skip(2);
  Require(header.Read<std::uint16_t>() == kPe32Magic);
  ByteReader optional = file.Slice(image.peOffset + kOptionalOffset, kPe32OptionalSize);
  optional.Seek(32);
  image.sectionAlignment = optional.Read<std::uint32_t>();
  image.fileAlignment = optional.Read<std::uint32_t>();
  Require(IsAlignment(image.sectionAlignment) && IsAlignment(image.fileAlignment));
  optional.Seek(56);
  image.sizeOfImage = optional.Read<std::uint32_t>();
  optional.Seek(92);
  image.directoryCount = optional.Read<std::uint32_t>();
  Require(image.directoryCount <= kDirectoryCount);
  for (DataDirectory& directory : image.directories) {
    directory = {optional.Read<std::uint32_t>(), optional.Read<std::uint32_t>()};
  }
  const std::size_t table = image.peOffset + kHeaderBlockSize;
  ByteReader sections = file.Slice(table, std::uint64_t{sectionCount} * kSectionHeaderSize);
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    image.sections.push_back(
        ReadSection(sections.Slice(i * kSectionHeaderSize, kSectionHeaderSize)));
    const Section& section = image.sections.back();
    Require(std::uint64_t{section.pointerToRawData} + section.sizeOfRawData <= file.Size() ||
            section.sizeOfRawData == 0);
  }
  image.sectionTableEnd = table + sectionCount * kSectionHeaderSize;
}

void FindResources(ByteReader file, PeImage& image) {
  const auto found = std::ranges::find(image.sections, kResourceName, &Section::name);
  if (found == image.sections.end()) Refuse(ImageRefusal::NoResources);
  image.resourceIndex = static_cast<std::size_t>(found - image.sections.begin());
  const Section& resource = image.Resource();
  Require(image.directoryCount > kResourceDirectory &&
          image.directories[kResourceDirectory].rva == resource.virtualAddress);
  Require(image.sectionTableEnd <= resource.pointerToRawData);
  const std::uint32_t marker = resource.pointerToRawData - image.fileAlignment;
  if (resource.pointerToRawData < image.fileAlignment || marker < image.sectionTableEnd) return;
  ByteReader block = file.Slice(marker, kMarkerSize);
  if (platform::AsText(block.Take(kMarkerTag.size())) != kMarkerTag) return;
  image.marked = true;
  image.savedSize = block.Read<std::uint32_t>();
  if (image.savedSize % image.fileAlignment != 0 ||
      image.savedSize > marker - image.sectionTableEnd) {
    Refuse(ImageRefusal::Damaged);
  }
}

bool Overlaps(const Section& section, std::uint64_t start, std::uint64_t end) {
  const std::uint64_t sectionEnd = std::uint64_t{section.pointerToRawData} + section.sizeOfRawData;
  return section.sizeOfRawData != 0 && section.pointerToRawData < end && sectionEnd > start;
}

// The resource section is replaced in the file as a whole, so no other section may share its
// bytes: such a section would be cut, and point into the new resources afterwards. In a patched
// file no section covers the saved block and the marker unit either, unless the marker's size is
// damaged.
void RefuseOverlaps(const PeImage& image) {
  const Section& resource = image.Resource();
  const std::uint64_t start = resource.pointerToRawData;
  const std::uint64_t end = start + resource.sizeOfRawData;
  const std::uint64_t saved = start - std::uint64_t{image.fileAlignment} - image.savedSize;
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    if (i == image.resourceIndex) continue;
    if (Overlaps(image.sections[i], start, end)) Refuse(ImageRefusal::Overlapping);
    if (image.marked && Overlaps(image.sections[i], saved, start)) Refuse(ImageRefusal::Damaged);
  }
}

// The file offset of an address, through the section that holds it.
std::optional<std::size_t> OffsetOfAddress(const PeImage& image, std::uint32_t rva) {
  for (const Section& section : image.sections) {
    const std::uint32_t extent = std::max(section.virtualSize, section.sizeOfRawData);
    if (rva >= section.virtualAddress && rva - section.virtualAddress < extent &&
        rva - section.virtualAddress < section.sizeOfRawData) {
      return section.pointerToRawData + (rva - section.virtualAddress);
    }
  }
  return std::nullopt;
}

bool EqualWithoutCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string ReadModuleName(ByteReader file, std::size_t offset, Reporter& reporter) {
  ByteReader name =
      file.Slice(offset, std::min<std::size_t>(kModuleNameLimit, file.Size() - offset));
  std::string text;
  while (name.Remaining() > 0) {
    const char byte = name.Read<char>();
    if (byte == '\0') return text;
    text += byte;
  }
  Require(text.size() == kModuleNameLimit);  // the file ends inside the name
  text.resize(kModuleNameLimit - 1);
  reporter.Warning(std::string(kNameTooLong) + text);
  return text;
}

constexpr std::size_t kSymbolSize = 18;

// A name longer than 8 bytes stands in the string table behind the symbols, as "/" and its
// offset there.
std::string FullName(Bytes file, const PeImage& image, const Section& section) {
  const std::string name(section.name.c_str());
  if (!name.starts_with('/') || image.symbolTable == 0) return name;
  std::size_t offset = 0;
  for (const char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return name;
    offset = offset * 10 + static_cast<std::size_t>(digit - '0');
  }
  const std::uint64_t start =
      image.symbolTable + std::uint64_t{image.symbolCount} * kSymbolSize + offset;
  if (start >= file.size()) return name;
  const std::string_view rest = platform::AsText(file.subspan(start));
  return std::string(rest.substr(0, rest.find('\0')));
}

// Sections whose addresses nothing in the image refers to: relocations and debugging data.
bool MayMove(Bytes file, const PeImage& image, const Section& section) {
  const std::string name = FullName(file, image, section);
  return name == ".reloc" || name.starts_with(".debug_");
}

std::uint32_t Moved(std::uint32_t value, std::int64_t delta) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value) + delta);
}

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

bool MovesWithin(std::uint32_t value, std::int64_t delta) {
  const std::int64_t moved = static_cast<std::int64_t>(value) + delta;
  return moved >= 0 && static_cast<std::uint64_t>(moved) < kAddressSpace;
}

// The end of a section's aligned memory; a loader takes the raw size where no virtual size is
// given.
std::uint64_t MemoryEnd(const Section& section, std::uint32_t sectionAlignment) {
  const std::uint32_t size = section.virtualSize != 0 ? section.virtualSize : section.sizeOfRawData;
  return section.virtualAddress + RoundUpWide(size, sectionAlignment);
}

// A layout in which a section's memory reaches past the address space or into another's: what a
// damaged size would make of the image.
bool PlacedOverAnother(const PeImage& image) {
  const std::uint32_t alignment = image.sectionAlignment;
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const Section& one = image.sections[i];
    const std::uint64_t end = MemoryEnd(one, alignment);
    if (end > kAddressSpace) return true;
    if (end == one.virtualAddress) continue;
    for (std::size_t j = i + 1; j < image.sections.size(); ++j) {
      const Section& other = image.sections[j];
      const std::uint64_t otherEnd = MemoryEnd(other, alignment);
      if (otherEnd != other.virtualAddress && one.virtualAddress < otherEnd &&
          other.virtualAddress < end) {
        return true;
      }
    }
  }
  return false;
}

void MoveDebugPointers(SplicedFile& out, const PeImage& moved, std::uint32_t oldEnd,
                       std::int64_t fileDelta) {
  if (moved.directoryCount <= kDebugDirectory) return;
  const DataDirectory debug = moved.directories[kDebugDirectory];
  const auto at = OffsetOfAddress(moved, debug.rva);
  if (debug.rva == 0 || !at) return;
  const Section& resource = moved.Resource();
  if (debug.rva >= resource.virtualAddress &&
      debug.rva - resource.virtualAddress < resource.sizeOfRawData)
    return;
  for (std::size_t entry = 0; entry + kDebugEntrySize <= debug.size; entry += kDebugEntrySize) {
    const std::size_t field = *at + entry + kDebugPointerOffset;
    if (field + 4 > out.Size()) return;
    const std::uint32_t pointer = out.Peek32(field);
    if (pointer >= oldEnd) out.Poke32(field, Moved(pointer, fileDelta));
  }
}

void WriteHeaders(SplicedFile& out, const PeImage& image) {
  out.Poke32(image.peOffset + kSymbolTableOffset, image.symbolTable);
  out.Poke32(image.peOffset + kSizeOfImageOffset, image.sizeOfImage);
  for (std::size_t i = 0; i < kDirectoryCount; ++i) {
    out.Poke32(image.peOffset + kDirectoriesOffset + 8 * i, image.directories[i].rva);
    out.Poke32(image.peOffset + kDirectoriesOffset + 8 * i + 4, image.directories[i].size);
  }
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const std::size_t at = image.peOffset + kHeaderBlockSize + i * kSectionHeaderSize;
    const Section& section = image.sections[i];
    out.Poke32(at + 8, section.virtualSize);
    out.Poke32(at + 12, section.virtualAddress);
    out.Poke32(at + 16, section.sizeOfRawData);
    out.Poke32(at + 20, section.pointerToRawData);
  }
}

}  // namespace

PeImage ParseImage(Bytes bytes) {
  ByteReader file(bytes);
  try {
    if (file.Size() < kDosHeaderSize || ByteReader(bytes).Read<std::uint16_t>() != kDosMagic) {
      Refuse(ImageRefusal::NotExecutable);
    }
    PeImage image;
    image.peOffset = file.Slice(kNewHeaderField, 4).Read<std::uint32_t>();
    ReadHeaders(file, image);
    FindResources(file, image);
    RefuseOverlaps(image);
    return image;
  } catch (const platform::MalformedData&) {
    Refuse(ImageRefusal::NotPe);
  }
}

std::vector<std::string> ReadImports(Bytes bytes, const PeImage& image, Reporter& reporter) {
  ByteReader file(bytes);
  std::vector<std::string> modules;
  const std::uint32_t rva =
      image.directoryCount > kImportDirectory ? image.directories[kImportDirectory].rva : 0;
  // The section that holds the import directory, else the one named for imports.
  const auto holds = [&](const Section& section) {
    return rva != 0 && rva >= section.virtualAddress &&
           rva - section.virtualAddress < section.sizeOfRawData;
  };
  auto holder = std::ranges::find_if(image.sections, holds);
  const bool found = holder != image.sections.end();
  if (!found) holder = std::ranges::find(image.sections, kImportName, &Section::name);
  if (holder == image.sections.end()) return modules;
  const std::uint32_t baseRva = found ? rva : holder->virtualAddress;
  const std::size_t start =
      std::size_t{holder->pointerToRawData} + (found ? rva - holder->virtualAddress : 0);
  try {
    const std::size_t end = std::size_t{holder->pointerToRawData} + holder->sizeOfRawData;
    Require(start <= end);
    ByteReader descriptors = file.Slice(start, end - start);
    for (;;) {
      ByteReader descriptor = descriptors.Slice(descriptors.Position(), kImportDescriptorSize);
      descriptors.Skip(kImportDescriptorSize);
      descriptor.Skip(4);
      const std::uint32_t stamp = descriptor.Read<std::uint32_t>();
      descriptor.Skip(4);
      const std::uint32_t name = descriptor.Read<std::uint32_t>();
      if (stamp == 0 && name == 0) break;
      Require(name >= baseRva);
      std::string module = ReadModuleName(file, start + (name - baseRva), reporter);
      const auto same = [&](const std::string& m) { return EqualWithoutCase(m, module); };
      if (std::ranges::none_of(modules, same)) modules.push_back(std::move(module));
    }
  } catch (const platform::MalformedData&) {
    Refuse(ImageRefusal::NotPe);
  }
  return modules;
}

std::optional<SplicedFile> Relayout(Bytes file, const PeImage& image, Replacement replacement) {
  const Section& resource = image.Resource();
  const std::uint32_t oldEnd = resource.pointerToRawData + resource.sizeOfRawData;
  const std::int64_t fileDelta = static_cast<std::int64_t>(replacement.content.size()) -
                                 static_cast<std::int64_t>(oldEnd - replacement.start);
  const std::uint32_t oldVirtual =
      resource.virtualSize != 0 ? resource.virtualSize : resource.sizeOfRawData;
  const std::int64_t addressDelta =
      static_cast<std::int64_t>(RoundUpWide(replacement.virtualSize, image.sectionAlignment)) -
      static_cast<std::int64_t>(RoundUpWide(oldVirtual, image.sectionAlignment));

  PeImage moved = image;
  for (Section& section : moved.sections) {
    if (&section == &moved.sections[image.resourceIndex]) continue;
    if (section.virtualAddress > resource.virtualAddress && addressDelta != 0) {
      if (!MayMove(file, image, section) || !MovesWithin(section.virtualAddress, addressDelta))
        return std::nullopt;
      section.virtualAddress = Moved(section.virtualAddress, addressDelta);
    }
    if (section.pointerToRawData > resource.pointerToRawData) {
      section.pointerToRawData = Moved(section.pointerToRawData, fileDelta);
    }
  }
  Section& rebuilt = moved.sections[image.resourceIndex];
  rebuilt.pointerToRawData = static_cast<std::uint32_t>(replacement.start + replacement.dataOffset);
  rebuilt.sizeOfRawData = replacement.rawSize;
  rebuilt.virtualSize = replacement.virtualSize;
  for (std::size_t i = 0; i < moved.directoryCount; ++i) {
    DataDirectory& directory = moved.directories[i];
    if (i == kSecurityDirectory) {
      // The certificates are found by file offset, not by address.
      if (directory.rva >= oldEnd) directory.rva = Moved(directory.rva, fileDelta);
    } else if (directory.rva > resource.virtualAddress) {
      directory.rva = Moved(directory.rva, addressDelta);
    }
  }
  moved.directories[kResourceDirectory].size = replacement.directorySize;
  if (!MovesWithin(image.sizeOfImage, addressDelta) || PlacedOverAnother(moved))
    return std::nullopt;
  moved.sizeOfImage = Moved(image.sizeOfImage, addressDelta);
  if (moved.symbolTable >= oldEnd) moved.symbolTable = Moved(moved.symbolTable, fileDelta);

  SplicedFile out;
  out.AppendView(platform::AsText(file.first(replacement.start)));
  out.Append(std::move(replacement.content));
  out.AppendView(platform::AsText(file.subspan(oldEnd)));
  WriteHeaders(out, moved);
  MoveDebugPointers(out, moved, oldEnd, fileDelta);
  return out;
}

}  // namespace kavolt::patch::pe
