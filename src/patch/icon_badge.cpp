#include "patch/icon_badge.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/byte_reader.h"

namespace kavolt::patch {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kBitsPerPixel = 4;
constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kPaletteColours = 16;
constexpr std::uint32_t kPaletteBytes = kPaletteColours * 4;
constexpr std::uint8_t kOutline = 15;
constexpr std::uint8_t kFill = 9;

struct Glyph {
  std::int32_t size;
  int firstRow;
  int firstColumn;
  std::array<std::string_view, 16> rows;
};

const Glyph kLargeGlyph{32,
                        15,
                        16,
                        {".....HHHH.....", ".....HXXH.....", "HHHH.HXXH.HHHH", "HXXHHHXXHHHXXH",
                         "HXXXXXXXXXXXXH", "HXXHHHXXHHHXXH", "HXXH.HXXH.HXXH", "HXXH.HXXH.HXXH",
                         "HXXHHHXXHHHXXH", "HXXXXXXXXXXXXH", "HXXHHHXXHHHXXH", "HHHH.HXXH.HHHH",
                         ".....HXXH.....", ".....HXXH.....", ".....HXXH.....", ".....HHHH....."}};

const Glyph kSmallGlyph{16,
                        5,
                        6,
                        {"...HHH....", "HHHHXHHHH.", "HXHHXHHXH.", "HXXXXXXXH.", "HXHHXHHXH.",
                         "HXHHXHHXH.", "HXXXXXXXH.", "HXHHXHHXH.", "HHHHXHHHH.", "...HHH...."}};

struct InfoHeader {
  std::uint32_t size;
  std::int32_t width;
  std::int32_t height;
  std::uint16_t planes;
  std::uint16_t bitCount;
  std::uint32_t compression;
  std::uint32_t coloursUsed;
};

InfoHeader ReadInfoHeader(platform::ByteReader reader) {
  InfoHeader header{};
  header.size = reader.Read<std::uint32_t>();
  header.width = reader.Read<std::int32_t>();
  header.height = reader.Read<std::int32_t>();
  header.planes = reader.Read<std::uint16_t>();
  header.bitCount = reader.Read<std::uint16_t>();
  header.compression = reader.Read<std::uint32_t>();
  reader.Skip(12);  // image size and resolution
  header.coloursUsed = reader.Read<std::uint32_t>();
  return header;
}

// Rows of the colour bits and of the mask are padded to whole 32-bit words.
std::size_t RowBytes(std::int32_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

const Glyph* GlyphFor(const InfoHeader& header, BadgeSizes sizes) {
  const bool plain = header.size == kInfoHeaderSize && header.planes == kPlanes &&
                     header.bitCount == kBitsPerPixel && header.compression == kNoCompression &&
                     (header.coloursUsed == 0 || header.coloursUsed == kPaletteColours);
  if (!plain) return nullptr;
  const Glyph* glyph = nullptr;
  if (header.width == kLargeGlyph.size) glyph = &kLargeGlyph;
  if (header.width == kSmallGlyph.size && sizes == BadgeSizes::LargeAndSmall) glyph = &kSmallGlyph;
  // The height counts the colour bits and the mask; doubling a stored width could overflow.
  return glyph != nullptr && header.height == 2 * glyph->size ? glyph : nullptr;
}

void StampPixel(std::string& image, std::size_t pixels, std::size_t mask, const Glyph& glyph,
                int row, int column, char kind) {
  const std::size_t stored = glyph.size - 1 - row;  // the bits run bottom-up
  auto& pixel = image[pixels + stored * RowBytes(glyph.size, 4) + column / 2];
  const std::uint8_t index = kind == 'H' ? kOutline : kFill;
  const bool high = column % 2 == 0;
  pixel = static_cast<char>(high ? (pixel & 0x0F) | (index << 4) : (pixel & 0xF0) | index);
  image[mask + stored * RowBytes(glyph.size, 1) + column / 8] &=
      static_cast<char>(~(0x80 >> (column % 8)));
}

}  // namespace

bool StampBadge(std::string& image, BadgeSizes sizes) {
  const platform::Bytes bytes = platform::AsBytes(image);
  if (bytes.size() < kInfoHeaderSize) return false;
  const Glyph* glyph = GlyphFor(ReadInfoHeader(platform::ByteReader(bytes)), sizes);
  if (glyph == nullptr) return false;
  const std::size_t pixels = kInfoHeaderSize + kPaletteBytes;
  const std::size_t mask = pixels + RowBytes(glyph->size, 4) * glyph->size;
  if (mask + RowBytes(glyph->size, 1) * glyph->size > bytes.size()) return false;
  for (int r = 0; r < static_cast<int>(glyph->rows.size()); ++r) {
    const std::string_view row = glyph->rows[r];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      if (row[c] == '.') continue;
      StampPixel(image, pixels, mask, *glyph, glyph->firstRow + r, glyph->firstColumn + c, row[c]);
    }
  }
  return true;
}

}  // namespace kavolt::patch
