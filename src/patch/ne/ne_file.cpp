#include "patch/ne/ne_file.h"

#include <fmt/core.h>

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "patch/file_output.h"
#include "patch/unpatched_file.h"
#include "platform/files.h"

namespace kavolt::patch::ne {
namespace {

using platform::Bytes;

constexpr std::string_view kNoFileName = "请先输入可执行模块的文件名！";
constexpr std::string_view kNotNe = "文件：\n{}\n不是标准的可执行文件！";
constexpr std::string_view kNoResources = "{}\n中不存在资源块信息，无法进行修改！";
constexpr std::string_view kTooLarge =
    "{}\n修改后的资源位置超出了文件格式所能记录的范围，无法保存！";
constexpr std::string_view kNoDraft = "无法打开临时文件进行数据保存！";
constexpr std::string_view kAuthorMark = "用Lumbrel制作完成";
constexpr std::string_view kTranslatorMark = "本软件汉化版由";
constexpr std::string_view kMarkerTag{"MWKAVRC\0", 8};
constexpr std::size_t kMarkerSize = 16;

enum ResourceType : std::uint16_t {
  kIcon = 0x8003,
  kMenu = 0x8004,
  kDialog = 0x8005,
  kStringTable = 0x8006,
};

struct Kind {
  std::uint16_t type;
  std::string_view word;
  void (*read)(Bytes, Listing&);
};

constexpr Kind kKinds[] = {
    {kMenu, "MENU", ReadMenu},
    {kDialog, "DIALOG", ReadDialog},
    {kStringTable, "STRING", ReadString},
};

const Kind* KindOf(std::uint16_t type) {
  const auto found = std::ranges::find(kKinds, type, &Kind::type);
  return found == std::end(kKinds) ? nullptr : found;
}

std::string Marker(std::size_t savedSize) {
  ByteSink marker;
  marker.Append(kMarkerTag);
  marker.Put32(static_cast<std::uint32_t>(savedSize));
  marker.Put32(0);
  return marker.Take();
}

// Rounds a growth of the resource data up so that what lies behind moves by whole segment units.
std::uint64_t Padding(std::int64_t growth, std::uint16_t segmentShift) {
  const std::int64_t unit = std::int64_t{1} << segmentShift;
  return static_cast<std::uint64_t>(((-growth) % unit + unit) % unit);
}

bool SameShape(const ResourceTable& a, const ResourceTable& b) {
  if (a.shift != b.shift || a.types.size() != b.types.size()) return false;
  for (std::size_t t = 0; t < a.types.size(); ++t) {
    if (a.types[t].type != b.types[t].type || a.types[t].names.size() != b.types[t].names.size()) {
      return false;
    }
  }
  return true;
}

// The saved data must be exactly what the saved table describes, from where the current data
// begin, or they could not be put back.
bool FillsItsPlace(const ResourceTable& table, std::size_t size, std::uint32_t firstSector) {
  const std::vector<ResourceRef> order = table.ByOffset();
  std::uint64_t end = 0;
  for (const ResourceRef ref : order) {
    const NameInfo& name = table.At(ref);
    end = std::max<std::uint64_t>(end, std::uint64_t{name.offset} + name.length);
  }
  return !order.empty() && table.At(order.front()).offset == firstSector &&
         ((end - firstSector) << table.shift) == size;
}

// A marked file with the saved table and data back in place and everything behind moved back.
std::optional<std::string> Restored(std::string_view file, const NeImage& image) {
  const std::size_t savedStart = file.size() - kMarkerSize - image.savedSize;
  const std::string_view saved = file.substr(savedStart, image.savedSize);
  const ResourceTable savedTable = ParseTable(platform::AsBytes(saved.substr(0, image.tableSize)));
  if (!SameShape(savedTable, image.table)) throw ImageRefusal{ImageRefusal::NotNe};
  const std::string_view savedData = saved.substr(image.tableSize);
  if (!FillsItsPlace(savedTable, savedData.size(), image.firstSector)) {
    throw ImageRefusal{ImageRefusal::NotNe};
  }
  const std::int64_t currentSize = static_cast<std::int64_t>(image.dataEnd - image.dataStart);
  const std::int64_t savedSize = static_cast<std::int64_t>(savedData.size());
  NeImage current = image;
  current.dataEnd += Padding(currentSize - savedSize, image.segmentShift);
  if (current.dataEnd > savedStart) throw ImageRefusal{ImageRefusal::NotNe};
  std::vector<PositionMap::Growth> growths;
  for (const ResourceRef ref : image.table.ByOffset()) {
    const NameInfo& now = image.table.At(ref);
    const NameInfo& before = savedTable.At(ref);
    growths.push_back({std::uint64_t{now.offset} << image.table.shift,
                       (std::int64_t{before.length} - now.length) << image.table.shift});
  }
  const PositionMap map(current.dataStart, current.dataEnd, std::move(growths),
                        savedSize - static_cast<std::int64_t>(current.dataEnd - current.dataStart));
  return Relayout(platform::AsBytes(file), savedStart, current, saved.substr(0, image.tableSize),
                  savedData, map);
}

}  // namespace

Bytes TNE::Block::Resource(const NameInfo& name) const {
  const std::uint64_t start =
      ((std::uint64_t{name.offset} - firstSector) << table.shift) + tableSize;
  return platform::ByteReader(platform::AsBytes(bytes))
      .Slice(start, std::uint64_t{name.length} << table.shift)
      .Take(std::uint64_t{name.length} << table.shift);
}

bool TNE::Refuse(ImageRefusal::Kind kind) {
  const std::string name = FileName;
  CloseFile();
  if (kind == ImageRefusal::NoResources) {
    reporter_.Warning(fmt::format(fmt::runtime(kNoResources), name));
  } else {
    reporter_.Error(fmt::format(fmt::runtime(kNotNe), name));
  }
  return false;
}

bool TNE::OpenFile() {
  try {
    auto read = ReadUnpatched<NeImage>(FileName, kNoFileName, reporter_, ParseImage, Restored,
                                       ImageRefusal{ImageRefusal::NotNe});
    if (!read) {
      CloseFile();
      return false;
    }
    image_ = read->originalImage;
    const auto block = [](std::string_view bytes, const NeImage& from) {
      Block result{from.table, from.tableSize, from.firstSector, {}};
      result.bytes = std::string(bytes.substr(from.TableStart(), from.tableSize))
                         .append(bytes.substr(from.dataStart, from.dataEnd - from.dataStart));
      return result;
    };
    saved_ = block(read->original, image_);
    current_ = block(read->Current(), read->image);
    importModules_ = ReadImports(platform::AsBytes(read->original), image_);
    original_ = std::move(read->original);
    unmarked_ = !read->image.marked;
    ModifyDialog = ModifyMenuA = ModifyString = ModifyForm = ModifyIcon = true;
    open_ = true;
    return true;
  } catch (const ImageRefusal& refusal) {
    return Refuse(refusal.kind);
  } catch (const platform::MalformedData&) {
    return Refuse(ImageRefusal::NotNe);
  }
}

void TNE::CloseFile() {
  FileName.clear();
  original_ = {};
  image_ = {};
  saved_ = {};
  current_ = {};
  importModules_.clear();
  AuthorFound = AuthorKind::None;
  unmarked_ = true;
  open_ = false;
}

bool TNE::ReadResource(bool saved, Listing& listing) {
  if (!open_) return true;
  static const std::string authorMark = AnsiFromUtf8(kAuthorMark);
  static const std::string translatorMark = AnsiFromUtf8(kTranslatorMark);
  const Block& block = saved ? saved_ : current_;
  for (const TypeInfo& type : block.table.types) {
    const Kind* kind = KindOf(type.type);
    if (kind == nullptr) continue;
    for (const NameInfo& name : type.names) {
      SectionWriter section(listing, SectionHead(kind->word, name.id));
      kind->read(block.Resource(name), listing);
      const std::string& last = listing.back();
      if (kind->type == kDialog && last.find(authorMark) != std::string::npos &&
          last.find(translatorMark) != std::string::npos) {
        AuthorFound = AuthorKind::Dialog;
        AuthorResId = name.id;
        Author.text = last.substr(1);
        listing.pop_back();
      }
      section.Close();
    }
  }
  return true;
}

// The rebuilt data area and the table that points into it, then the file laid out around them.
std::optional<std::string> TNE::Rebuilt(const Listing& translated) {
  const ResourceTable& table = saved_.table;
  const std::size_t unit = std::size_t{1} << table.shift;
  const DialogFont font{AnsiFromUtf8(FontName), static_cast<std::uint16_t>(FontSize & 0xFFFF)};
  std::string newTable = saved_.bytes.substr(0, saved_.tableSize);
  ByteSink data;
  std::vector<PositionMap::Growth> growths;
  SectionCounter sections;
  const SectionIndex index(translated);
  const std::vector<ResourceRef> order = table.ByOffset();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TypeInfo& type = table.types[order[i].type];
    const NameInfo& name = table.At(order[i]);
    const Bytes bytes = saved_.Resource(name);
    std::vector<std::string> lines;
    if (const Kind* kind = KindOf(type.type)) {
      Listing own;
      SectionWriter section(own, SectionHead(kind->word, name.id));
      kind->read(bytes, own);
      if (section.Close()) {
        const std::string head = SectionHead(kind->word, name.id);
        lines = index.Extract(head, sections.Next(head)).value_or(lines);
      }
    }
    std::string written(platform::AsText(bytes));
    const bool author = AuthorFound == AuthorKind::Dialog && AuthorResId == name.id;
    if (type.type == kIcon && ModifyIcon) written = WriteIcon(bytes);
    if (type.type == kMenu && ModifyMenuA) written = WriteMenu(bytes, lines, unit);
    if (type.type == kStringTable && ModifyString) written = WriteString(bytes, lines, unit);
    if (type.type == kDialog && ModifyDialog) {
      written = WriteDialog(bytes, lines, font, author ? &Author : nullptr, unit);
    }
    const std::uint64_t offset = (data.Size() >> table.shift) + saved_.firstSector;
    const std::uint64_t length = written.size() >> table.shift;
    if (offset > 0xFFFF || length > 0xFFFF) return std::nullopt;
    Poke16(newTable, name.position, static_cast<std::uint16_t>(offset));
    Poke16(newTable, name.position + 2, static_cast<std::uint16_t>(length));
    growths.push_back({std::uint64_t{name.offset} << table.shift,
                       (static_cast<std::int64_t>(length) - name.length) << table.shift});
    data.Append(written);
    if (i + 1 < order.size()) {
      const std::uint64_t end = (std::uint64_t{name.offset} + name.length) << table.shift;
      const std::uint64_t next = std::uint64_t{table.At(order[i + 1]).offset} << table.shift;
      data.Append(original_.View().substr(end, next - end));
    }
  }
  const std::int64_t oldSize = static_cast<std::int64_t>(image_.dataEnd - image_.dataStart);
  const std::int64_t rawGrowth = static_cast<std::int64_t>(data.Size()) - oldSize;
  data.Append(std::string(Padding(rawGrowth, image_.segmentShift), '\0'));
  const PositionMap map(image_.dataStart, image_.dataEnd, std::move(growths),
                        static_cast<std::int64_t>(data.Size()) - oldSize);
  auto out =
      Relayout(platform::AsBytes(original_), original_.size(), image_, newTable, data.Bytes(), map);
  if (!out) return std::nullopt;
  *out += saved_.bytes;
  *out += Marker(saved_.bytes.size());
  return out;
}

bool TNE::SaveFile(const Listing& translated) {
  if (!open_) return false;
  const auto content = Rebuilt(translated);
  if (!content) {
    reporter_.Error(fmt::format(fmt::runtime(kTooLarge), FileName));
    return false;
  }
  const ReplaceOutcome replaced = ReplaceExecutable(platform::PathFromText(FileName), *content);
  if (replaced != ReplaceOutcome::Done) {
    reporter_.Error(ReplaceFailureText(replaced, kNoDraft));
    return false;
  }
  return true;
}

}  // namespace kavolt::patch::ne
