#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint8_t kFiller = 0xFF;  // for what a short table or short data leave out

enum class Compression : std::uint32_t { None, RunLength8, RunLength4, BitFields };

struct InfoHeader {
  std::uint32_t size;
  std::int64_t width;
  std::int64_t height;
  int bitCount;
  Compression compression;
  std::uint32_t colorsUsed;

  bool IsIndexed() const { return bitCount <= 8; }
  std::uint64_t GetStride() const { return (std::uint64_t(width) * bitCount + 31) / 32 * 4; }
};

InfoHeader ReadInfoHeader(Bytes bytes) {
  ByteReader reader(bytes);
  InfoHeader header{};
  header.size = reader.Read<std::uint32_t>();
  header.width = reader.Read<std::int32_t>();
  header.height = reader.Read<std::int32_t>();
  reader.Skip(2);  // planes
  header.bitCount = reader.Read<std::uint16_t>();
  header.compression = reader.Read<Compression>();
  reader.Skip(12);  // image size and resolution
  header.colorsUsed = reader.Read<std::uint32_t>();
  return header;
}

bool IsKnownFormat(const InfoHeader& header) {
  const int bits = header.bitCount;
  switch (header.compression) {
    case Compression::None:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Compression::RunLength8:
      return bits == 8;
    case Compression::RunLength4:
      return bits == 4;
    case Compression::BitFields:
      return bits == 16 || bits == 32;
  }
  return false;
}

// Fills `padded` from `bytes` at `offset`, and with the filler past their end.
void CopyPadded(Bytes bytes, std::uint64_t offset, std::span<std::uint8_t> padded) {
  const std::size_t count =
      offset < bytes.size() ? std::min(padded.size(), bytes.size() - offset) : 0;
  const auto end =
      count == 0 ? padded.begin() : std::copy_n(bytes.begin() + offset, count, padded.begin());
  std::fill(end, padded.end(), kFiller);
}

std::vector<std::uint8_t> Padded(Bytes bytes, std::uint64_t offset, std::size_t size) {
  std::vector<std::uint8_t> padded(size);
  CopyPadded(bytes, offset, padded);
  return padded;
}

// The stored row itself when the data hold it whole, else a padded copy in `spare`.
// Reusing one buffer keeps a tall bitmap with short data from costing an allocation a row.
Bytes RowAt(Bytes bytes, std::uint64_t offset, std::vector<std::uint8_t>& spare) {
  if (offset <= bytes.size() && spare.size() <= bytes.size() - offset) {
    return bytes.subspan(offset, spare.size());
  }
  CopyPadded(bytes, offset, spare);
  return spare;
}

std::vector<Color> ReadPalette(const StoredBitmap& stored, const InfoHeader& header) {
  const std::uint32_t limit = 1u << header.bitCount;
  std::vector<Color> palette(header.colorsUsed == 0 ? limit : std::min(header.colorsUsed, limit));
  const auto table = Padded(stored.header, std::max<std::size_t>(header.size, kInfoHeaderSize),
                            4 * palette.size());
  ByteReader reader(table);
  for (Color& color : palette) {
    if (stored.paletteIndices) {
      color = kPaletteIndex | reader.Read<std::uint16_t>();
    } else {
      const Bytes quad = reader.Take(4);
      color = Rgb(quad[2], quad[1], quad[0]);
    }
  }
  return palette;
}

std::array<std::uint32_t, 3> ReadMasks(const StoredBitmap& stored, const InfoHeader& header) {
  if (header.compression == Compression::BitFields) {
    const auto table = Padded(stored.header, kInfoHeaderSize, 12);
    ByteReader reader(table);
    return {reader.Read<std::uint32_t>(), reader.Read<std::uint32_t>(),
            reader.Read<std::uint32_t>()};
  }
  if (header.bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

// A field of fewer than 8 bits lands in the high bits of its byte.
std::uint8_t Component(std::uint32_t pixel, std::uint32_t mask) {
  return mask == 0 ? 0 : (pixel & mask) << std::countl_zero(mask) >> 24;
}

void DecodeRows(const StoredBitmap& stored, const InfoHeader& header, Bitmap& bitmap) {
  const auto masks = ReadMasks(stored, header);
  const int pixelBytes = header.bitCount / 8;
  auto out = bitmap.samples.begin();
  std::vector<std::uint8_t> spare(header.GetStride());
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    const std::uint64_t storedRow = header.height < 0 ? bitmap.height - 1 - y : y;
    const Bytes row = RowAt(stored.bits, storedRow * header.GetStride(), spare);
    if (header.IsIndexed()) {
      out = std::copy_n(row.begin(), bitmap.GetRowBytes(), out);
      continue;
    }
    const std::uint8_t* in = row.data();
    for (std::int32_t x = 0; x < bitmap.width; ++x) {
      std::uint32_t pixel = 0;
      for (int byte = 0; byte < pixelBytes; ++byte) pixel |= std::uint32_t{*in++} << 8 * byte;
      for (const std::uint32_t mask : masks) *out++ = Component(pixel, mask);
    }
  }
}

// Skipped pixels stay 0, and a run that passes the end of a row goes on in the next.
class RunLengthDecoder {
 public:
  RunLengthDecoder(Bytes data, Bitmap& bitmap, bool topDown)
      : reader_(data), bitmap_(bitmap), topDown_(topDown) {}

  void Decode() {
    while (row_ < bitmap_.height && reader_.Remaining() >= 2) {
      const Bytes pair = reader_.Take(2);
      if (pair[0] != 0) {
        for (int i = 0; i < pair[0]; ++i) Put(pair[1], i);
      } else if (!Escape(pair[1])) {
        return;
      }
    }
  }

 private:
  enum Code { kEndOfLine, kEndOfBitmap, kDelta };

  bool Escape(int code) {
    if (code == kEndOfBitmap) return false;
    if (code == kEndOfLine) {
      column_ = 0;
      ++row_;
      return true;
    }
    const std::size_t size = code == kDelta ? 2 : (code * bitmap_.bitCount + 15) / 16 * 2;
    if (size > reader_.Remaining()) return false;
    const Bytes data = reader_.Take(size);
    if (code == kDelta) {
      column_ += data[0];
      row_ += data[1];
    } else {
      for (int i = 0; i < code; ++i) Put(data[i * bitmap_.bitCount / 8], i);
    }
    return true;
  }

  void Put(std::uint8_t byte, int position) {
    row_ += column_ / bitmap_.width;
    column_ %= bitmap_.width;
    if (row_ >= bitmap_.height) return;
    if (bitmap_.bitCount == 4) byte = position % 2 == 0 ? byte >> 4 : byte & 0xF;
    const std::int64_t y = topDown_ ? row_ : bitmap_.height - 1 - row_;
    bitmap_.SetSample({static_cast<std::int32_t>(column_++), static_cast<std::int32_t>(y)}, byte);
  }

  ByteReader reader_;
  Bitmap& bitmap_;
  bool topDown_;
  std::int64_t column_ = 0;
  std::int64_t row_ = 0;
};

// The byte at which a pixel starts, and how far an index is shifted within it.
std::pair<std::size_t, int> Locate(const Bitmap& bitmap, IntPoint at) {
  const std::size_t bit = std::size_t(at.x) * bitmap.bitCount;
  return {(bitmap.height - 1 - at.y) * bitmap.GetRowBytes() + bit / 8,
          8 - bitmap.bitCount - static_cast<int>(bit % 8)};
}

}  // namespace

std::uint32_t Bitmap::Sample(IntPoint at) const {
  const auto [byte, shift] = Locate(*this, at);
  if (bitCount == kTrueColor) return Rgb(samples[byte], samples[byte + 1], samples[byte + 2]);
  return samples[byte] >> shift & ((1u << bitCount) - 1);
}

void Bitmap::SetSample(IntPoint at, std::uint32_t value) {
  const auto [byte, shift] = Locate(*this, at);
  if (bitCount == kTrueColor) {
    std::ranges::copy(std::array{Red(value), Green(value), Blue(value)}, &samples[byte]);
  } else {
    samples[byte] |= value << shift;
  }
}

Bitmap Bitmap::Cropped(const IntRect& area) const {
  Bitmap piece{area.Width(), area.Height(), bitCount, palette};
  piece.samples.resize(piece.GetRowBytes() * piece.height);
  for (std::int32_t y = 0; y < piece.height; ++y) {
    for (std::int32_t x = 0; x < piece.width; ++x) {
      piece.SetSample({x, y}, Sample({area.left + x, area.top + y}));
    }
  }
  return piece;
}

SharedBitmap BitmapCache::FindOrAddImage(Bitmap bitmap) {
  return *bitmaps_.insert(std::make_shared<const Bitmap>(std::move(bitmap))).first;
}

bool IsTopDown(const StoredBitmap& stored) { return ReadInfoHeader(stored.header).height < 0; }

std::optional<Bitmap> DecodeBitmap(const StoredBitmap& stored, std::uint64_t& allowance) {
  if (stored.header.size() < kInfoHeaderSize || stored.bits.empty()) return std::nullopt;
  const InfoHeader header = ReadInfoHeader(stored.header);
  constexpr std::uint32_t kMaxRows = std::numeric_limits<std::int32_t>::max();
  const auto rows = std::min<std::int64_t>(std::abs(header.height),
                                           std::min(stored.bandRows.value_or(kMaxRows), kMaxRows));
  if (header.width <= 0 || rows == 0 || !IsKnownFormat(header)) return std::nullopt;

  if (header.GetStride() > (stored.bits.size() + allowance) / rows) {
    throw platform::MalformedData("a bitmap is far larger than its data");
  }
  allowance -= std::max(header.GetStride() * rows, stored.bits.size()) - stored.bits.size();

  Bitmap bitmap{static_cast<std::int32_t>(header.width), static_cast<std::int32_t>(rows)};
  if (header.IsIndexed()) {
    bitmap.bitCount = header.bitCount;
    bitmap.palette = ReadPalette(stored, header);
  }
  bitmap.samples.resize(bitmap.GetRowBytes() * rows);
  if (header.IsIndexed() && header.compression != Compression::None) {
    RunLengthDecoder(stored.bits, bitmap, header.height < 0).Decode();
  } else {
    DecodeRows(stored, header, bitmap);
  }
  return bitmap;
}

}  // namespace kavolt::gfx
