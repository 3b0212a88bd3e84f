#include "fit/engine/library/previews.h"

#include <array>
#include <cstdint>
#include <utility>

#include "fit/engine/library/library_folders.h"
#include "platform/byte_reader.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;
using platform::ByteReader;

// A placeable metafile starts with a header of its own, then the metafile's header and records.
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kPlaceableSizeOffset = 10;  // right, bottom, units per inch
constexpr std::size_t kRecordHeaderSize = 6;      // size in words, function
constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
constexpr std::uint16_t kEndOfFile = 0x0000;
constexpr std::size_t kFaceNameOffset = 18;  // behind the sizes, weight and flag bytes
constexpr std::size_t kFaceNameCapacity = 32;

constexpr std::array<std::pair<std::string_view, int>, 2> kSymbolFonts = {
    {{"MT Extra", kMtExtraFont}, {"Fences", kFencesFont}}};

std::optional<std::string> ReadPreview(const HostLink& host, const fs::path& basePath,
                                       std::string_view extension) {
  fs::path loose = basePath;
  // The definition names the picture, which may be anything: only a regular file is read.
  if (auto text = platform::ReadRegularFile(loose += extension)) return text;
  const fs::path shipped = ResolvePreviewPath(host, basePath, extension);
  if (shipped == basePath) return std::nullopt;
  fs::path located = shipped;
  return platform::ReadRegularFile(located += extension);
}

std::optional<PreviewSize> ReadSize(std::string_view metafile) {
  if (metafile.size() < kPlaceableHeaderSize) return std::nullopt;
  ByteReader header(platform::AsBytes(metafile.substr(0, kPlaceableHeaderSize)));
  header.Seek(kPlaceableSizeOffset);
  PreviewSize size;
  size.width = header.Read<std::int16_t>();
  size.height = header.Read<std::int16_t>();
  size.unitsPerInch = header.Read<std::int16_t>();
  // A size or resolution of zero or less cannot be drawn: such a preview counts as missing.
  if (size.width <= 0 || size.height <= 0 || size.unitsPerInch <= 0) return std::nullopt;
  return size;
}

std::string FaceName(ByteReader parameters) {
  if (parameters.Size() <= kFaceNameOffset) return {};
  parameters.Seek(kFaceNameOffset);
  const std::string_view name =
      platform::AsText(parameters.Take(std::min(parameters.Remaining(), kFaceNameCapacity)));
  return std::string(name.substr(0, name.find('\0')));
}

}  // namespace

std::optional<PreviewSize> LoadPreviewFile(const HostLink& host, const fs::path& basePath,
                                           std::string_view extension) {
  const auto metafile = ReadPreview(host, basePath, extension);
  return metafile ? ReadSize(*metafile) : std::nullopt;
}

std::optional<std::string> ReadPreviewFile(const HostLink& host, const fs::path& basePath,
                                           std::string_view extension) {
  return ReadPreview(host, basePath, extension);
}

std::vector<std::string> PreviewFontNames(std::string_view metafile) {
  ByteReader reader(platform::AsBytes(metafile));
  reader.Seek(kPlaceableHeaderSize);
  reader.Skip(2);  // the kind of metafile
  const std::uint16_t headerWords = reader.Read<std::uint16_t>();
  reader.Seek(kPlaceableHeaderSize + 2 * std::uint64_t{headerWords});
  std::vector<std::string> names;
  while (reader.Remaining() >= kRecordHeaderSize) {
    const std::uint64_t bytes = 2 * std::uint64_t{reader.Read<std::uint32_t>()};
    const std::uint16_t function = reader.Read<std::uint16_t>();
    if (function == kEndOfFile || bytes < kRecordHeaderSize) break;
    ByteReader parameters(reader.Take(bytes - kRecordHeaderSize));
    if (function == kCreateFontIndirect) names.push_back(FaceName(parameters));
  }
  return names;
}

bool PreviewFontsUsable(const HostLink& host, const fs::path& basePath, std::string_view extension,
                        int fontMask) {
  const auto metafile = ReadPreview(host, basePath, extension);
  if (!metafile || !ReadSize(*metafile)) return false;
  try {
    for (const std::string& name : PreviewFontNames(*metafile)) {
      for (const auto& [font, bit] : kSymbolFonts) {
        if (platform::EqualsNoCase(name, font) && (fontMask & bit) == 0) return false;
      }
    }
  } catch (const platform::MalformedData&) {
    return false;
  }
  return true;
}

void FitFuncDefCheckPreviews(const HostLink& host, FitFuncDef& definition, int fontMask) {
  const fs::path base = platform::PathFromText(definition.path);
  definition.hasPicture =
      !definition.path.empty() && PreviewFontsUsable(host, base, kEquationExtension, fontMask);
  definition.hasCurve =
      !definition.path.empty() && LoadPreviewFile(host, base, kCurveExtension).has_value();
}

}  // namespace kavolt::fit
