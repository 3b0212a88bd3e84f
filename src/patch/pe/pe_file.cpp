#include "patch/pe/pe_file.h"

#include <fmt/core.h>

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "patch/file_output.h"
#include "patch/pe/resource_tree.h"
#include "patch/unpatched_file.h"
#include "platform/files.h"

namespace kavolt::patch::pe {
namespace {

using platform::Bytes;

constexpr std::string_view kNoFileName = "请先输入PE格式可执行模块的文件名！";
constexpr std::string_view kNotExecutable = "\n不是标准的可执行文件！";
constexpr std::string_view kNotPe = "\n不是标准的PE格式可执行文件！";
constexpr std::string_view kNoResources = "\n中不存在资源块信息，无法进行修改！";
constexpr std::string_view kNotSupported = "本版本不支持该功能！";
constexpr std::string_view kNothingToRestore = "\n没有被汉化过，不存在可以恢复的原始资源！";
constexpr std::string_view kAddressesMove = "\n资源块后面的区块地址会因此改变，无法进行修改！";
constexpr std::string_view kNoDraft = "无法打开临时文件保存数据！";
constexpr std::string_view kOverlapping = "\n中有区块的数据与资源块重叠，无法进行修改！";
constexpr std::string_view kDamaged = "\n中保存的原始资源已经损坏，无法进行修改！";

// Behind the marker, in the unit's zero bytes, the two header fields of the resource section that
// a patch changes and its saved data do not tell: readers of the marker look at its 16 bytes
// alone. A file alignment of 16 leaves no room for them.
constexpr std::string_view kSizesTag{"MWKAVSZ\0", 8};
constexpr std::size_t kSizesSize = 16;

struct OriginalSizes {
  std::uint32_t virtualSize = 0;
  std::uint32_t directorySize = 0;
};

std::string Padded(std::string bytes, std::size_t unit) {
  bytes.resize(RoundUp(bytes.size(), unit), '\0');
  return bytes;
}

std::string MarkerUnit(std::uint32_t savedSize, std::uint32_t fileAlignment,
                       const OriginalSizes& sizes) {
  ByteSink marker;
  marker.Append(kMarkerTag);
  marker.Put32(savedSize);
  marker.Put32(0);
  if (fileAlignment >= kMarkerSize + kSizesSize) {
    marker.Append(kSizesTag);
    marker.Put32(sizes.virtualSize);
    marker.Put32(sizes.directorySize);
  }
  std::string unit = marker.Take();
  unit.resize(fileAlignment, '\0');
  return unit;
}

// The sizes that the marker unit keeps, else those of the saved tree's extent, which the usual
// linkers give.
OriginalSizes SizesOf(std::string_view file, const PeImage& image, std::uint32_t extent) {
  const std::size_t at = image.Resource().pointerToRawData - image.fileAlignment + kMarkerSize;
  if (image.fileAlignment < kMarkerSize + kSizesSize ||
      file.substr(at, kSizesTag.size()) != kSizesTag) {
    return {extent, extent};
  }
  return {Peek32(file, at + kSizesTag.size()), Peek32(file, at + kSizesTag.size() + 4)};
}

// Sizes that the saved tree fits in: a damaged one would give the section a place, or the
// directory a size, that no original had.
bool Fits(const OriginalSizes& sizes, std::uint32_t extent, std::uint32_t savedSize,
          std::uint32_t sectionAlignment) {
  const std::uint32_t memory = sizes.virtualSize != 0 ? sizes.virtualSize : savedSize;
  return memory >= extent && sizes.directorySize <= RoundUpWide(memory, sectionAlignment);
}

// A resource's type or name as the section gives it: a string name by its text, since a rebuilt
// section keeps the text at another offset.
std::string KeyOf(const Entry& entry) {
  return entry.IsNamed() ? "$" + entry.nameRecord : std::to_string(entry.nameField);
}

// The types and names of a section's resources, in their order.
std::vector<std::pair<std::string, std::string>> ResourceNames(const ResourceTree& tree) {
  std::vector<std::pair<std::string, std::string>> names;
  for (const Entry& type : tree.Root().entries) {
    if (type.directory < 0) continue;
    for (const Entry& name : tree.Below(type).entries) names.emplace_back(KeyOf(type), KeyOf(name));
  }
  return names;
}

std::string RawData(std::string_view file, const Section& section) {
  return std::string(file.substr(section.pointerToRawData, section.sizeOfRawData));
}

// A marked file with its saved resources put back in place of the current ones and everything
// behind moved back. None when the saved block is no resource section, or not the one that the
// current resources were built from, which hold every resource of it again: a damaged size in the
// marker would otherwise put back a block of something else, or of nothing.
std::optional<std::string> Restored(std::string_view file, const PeImage& image) {
  const Section& resource = image.Resource();
  const std::size_t start = resource.pointerToRawData - image.fileAlignment - image.savedSize;
  Replacement replacement;
  replacement.start = start;
  replacement.content = file.substr(start, image.savedSize);
  replacement.rawSize = image.savedSize;
  try {
    const ResourceTree saved =
        ParseResourceTree(platform::AsBytes(replacement.content), resource.virtualAddress);
    const ResourceTree current =
        ParseResourceTree(platform::AsBytes(RawData(file, resource)), resource.virtualAddress);
    if (ResourceNames(saved) != ResourceNames(current)) return std::nullopt;
    const OriginalSizes sizes = SizesOf(file, image, saved.extent);
    if (!Fits(sizes, saved.extent, image.savedSize, image.sectionAlignment)) return std::nullopt;
    replacement.virtualSize = sizes.virtualSize;
    replacement.directorySize = sizes.directorySize;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
  const auto relaid = Relayout(platform::AsBytes(file), image, std::move(replacement));
  return relaid ? std::optional(relaid->Text()) : std::nullopt;
}

}  // namespace

bool TPE::Refuse(ImageRefusal::Kind kind) {
  const std::string name = FileName;
  CloseFile();
  switch (kind) {
    case ImageRefusal::NotExecutable:
      reporter_.Error(name + std::string(kNotExecutable));
      break;
    case ImageRefusal::NotPe:
      reporter_.Error(name + std::string(kNotPe));
      break;
    case ImageRefusal::NoResources:
      reporter_.Warning(name + std::string(kNoResources));
      break;
    case ImageRefusal::Overlapping:
      reporter_.Error(name + std::string(kOverlapping));
      break;
    case ImageRefusal::Damaged:
      reporter_.Error(name + std::string(kDamaged));
      break;
  }
  return false;
}

bool TPE::OpenFile() {
  try {
    auto read = ReadUnpatched<PeImage>(FileName, kNoFileName, reporter_, ParseImage, Restored,
                                       ImageRefusal{ImageRefusal::Damaged});
    if (!read) {
      CloseFile();
      return false;
    }
    image_ = read->originalImage;
    importModules_ = ReadImports(platform::AsBytes(read->original), image_, reporter_);
    savedRes_ = RawData(read->original, image_.Resource());
    currentRes_ = RawData(read->Current(), read->image.Resource());
    resourceRva_ = image_.Resource().virtualAddress;
    ParseResourceTree(platform::AsBytes(savedRes_), resourceRva_);
    ParseResourceTree(platform::AsBytes(currentRes_), resourceRva_);
    unmarked_ = !read->image.marked;
    original_ = std::move(read->original);
    open_ = true;
    return true;
  } catch (const ImageRefusal& refusal) {
    return Refuse(refusal.kind);
  } catch (const platform::MalformedData&) {
    return Refuse(ImageRefusal::NotPe);
  }
}

void TPE::CloseFile() {
  FileName.clear();
  original_ = {};
  savedRes_.clear();
  currentRes_.clear();
  importModules_.clear();
  image_ = {};
  resourceRva_ = 0;
  unmarked_ = true;
  open_ = false;
}

bool TPE::ReadResource(bool saved, Listing& listing, std::uint16_t preferredLanguage) {
  if (!open_) return true;
  const std::string& section = saved ? savedRes_ : currentRes_;
  pe::ReadResource(platform::AsBytes(section), resourceRva_, listing, preferredLanguage, Author);
  return true;
}

void TPE::ReadAuthor(std::uint16_t preferredLanguage) {
  if (!open_) return;
  pe::ReadAuthor(platform::AsBytes(currentRes_), resourceRva_, preferredLanguage, Author);
}

bool TPE::WriteResource(SaveType type, const Listing& translated, std::uint16_t language) {
  const ResourceOptions options{
      ModifyDialog,
      ModifyMenuA,
      ModifyString,
      ModifyForm,
      ModifyIcon,
      DialogFont{Utf16FromUtf8(FontName), static_cast<std::uint16_t>(FontSize & 0xFFFF)},
      form::FormFont{AnsiFromUtf8(FontName), FontSize}};
  auto rebuilt = pe::WriteResource(platform::AsBytes(savedRes_), resourceRva_, type, translated,
                                   language, options, Author, reporter_);
  if (!rebuilt) return false;
  currentRes_ = std::move(*rebuilt);
  return true;
}

// The original with the saved resources, the marker unit and the new resources in place of its
// resource section.
std::optional<SplicedFile> TPE::Patched() {
  const std::uint32_t fileAlignment = image_.fileAlignment;
  const std::string saved = Padded(savedRes_, fileAlignment);
  const std::string current = Padded(currentRes_, fileAlignment);
  Replacement replacement;
  replacement.start = image_.Resource().pointerToRawData;
  const OriginalSizes sizes{image_.Resource().virtualSize,
                            image_.directories[kResourceDirectory].size};
  replacement.content =
      saved + MarkerUnit(static_cast<std::uint32_t>(saved.size()), fileAlignment, sizes) + current;
  replacement.dataOffset = static_cast<std::uint32_t>(saved.size()) + fileAlignment;
  replacement.rawSize = static_cast<std::uint32_t>(current.size());
  replacement.virtualSize = RoundUp(current.size(), image_.sectionAlignment);
  replacement.directorySize = replacement.virtualSize;
  return Relayout(platform::AsBytes(original_), image_, std::move(replacement));
}

bool TPE::SaveFile(SaveType type, const Listing& translated) {
  if (!open_) return false;
  if (static_cast<std::int32_t>(type) > static_cast<std::int32_t>(SaveType::ChineseBeside) ||
      static_cast<std::int32_t>(type) < 0) {
    reporter_.Warning(kNotSupported);
    return false;
  }
  std::optional<SplicedFile> content;
  if (type == SaveType::Restore) {
    if (unmarked_) {
      reporter_.Warning(FileName + std::string(kNothingToRestore));
      return false;
    }
    content.emplace().AppendView(original_);
  } else {
    // A tree that the rebuild refuses, after its message, is not written back untranslated.
    if (!WriteResource(type, translated, kChinese)) return false;
    content = Patched();
  }
  if (!content) {
    reporter_.Error(FileName + std::string(kAddressesMove));
    return false;
  }
  const ReplaceOutcome replaced = ReplaceExecutable(platform::PathFromText(FileName), *content);
  if (replaced != ReplaceOutcome::Done) {
    reporter_.Error(ReplaceFailureText(replaced, kNoDraft));
    return false;
  }
  return true;
}

}  // namespace kavolt::patch::pe
