#include "apps/shell/dib/dib.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "platform/files.h"
#include "platform/messages.h"

namespace kavolt::shell {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::MalformedData;

// Offsets of the fields of an information header.
enum HeaderField : std::size_t {
  kSizeField = 0,
  kWidthField = 4,
  kHeightField = 8,
  kPlanesField = 12,
  kBitCountField = 14,
  kUsedColorsField = 32,
};

// Offsets of the fields of a core header.
enum CoreField : std::size_t {
  kCoreWidth = 4,
  kCoreHeight = 6,
  kCorePlanes = 8,
  kCoreBitCount = 10,
};

constexpr int kStartSize = 16;
constexpr int kEightBits = 8;
constexpr int kNoTransparency = -1;
constexpr int kReadableDepths[] = {1, 4, 8, 24};

std::uint32_t Get32(Bytes bytes, std::size_t at) {
  return ByteReader(bytes.subspan(at, 4)).Read<std::uint32_t>();
}

std::uint16_t Get16(Bytes bytes, std::size_t at) {
  return ByteReader(bytes.subspan(at, 2)).Read<std::uint16_t>();
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::int32_t Signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// The bytes of pixel rows that a header asks for; none for sizes of 0 or less.
std::optional<std::uint64_t> RequiredBits(std::int32_t width, std::int32_t height, int bitCount) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4;
  return stride * std::uint64_t(height);
}

CKKDIB::FileChooser& Chooser() {
  static CKKDIB::FileChooser chooser;
  return chooser;
}

std::optional<std::filesystem::path> PathOrAsk(const std::filesystem::path& path, bool forSaving) {
  if (!path.empty()) return path;
  if (!Chooser()) return std::nullopt;
  return Chooser()(forSaving);
}

std::map<int, std::vector<std::uint8_t>>& DibResources() {
  static std::map<int, std::vector<std::uint8_t>> resources;
  return resources;
}

// The 40 bytes of an information header, from an information header or a core header at the
// reader's position.
std::vector<std::uint8_t> ReadInfoHeader(ByteReader& reader, std::size_t headerStart, bool& core) {
  const Bytes info = reader.Take(CKKDIB::kInfoHeaderSize);
  const std::uint32_t size = Get32(info, kSizeField);
  std::vector<std::uint8_t> header(CKKDIB::kHeaderBlockSize, 0);
  if (size == CKKDIB::kInfoHeaderSize) {
    std::copy(info.begin(), info.end(), header.begin());
    core = false;
    return header;
  }
  if (size != CKKDIB::kCoreHeaderSize) throw MalformedData("not a bitmap header");
  reader.Seek(headerStart);
  const Bytes old = reader.Take(CKKDIB::kCoreHeaderSize);
  Put32(header, kSizeField, CKKDIB::kInfoHeaderSize);
  Put32(header, kWidthField, Get16(old, kCoreWidth));
  Put32(header, kHeightField, Get16(old, kCoreHeight));
  Put16(header, kPlanesField, Get16(old, kCorePlanes));
  Put16(header, kBitCountField, Get16(old, kCoreBitCount));
  core = true;
  return header;
}

void ReadColorTable(ByteReader& reader, int count, bool core, std::vector<std::uint8_t>& header) {
  std::uint8_t* entry = header.data() + CKKDIB::kInfoHeaderSize;
  for (int i = 0; i < count; ++i, entry += 4) {
    const Bytes stored = reader.Take(core ? 3 : 4);
    std::copy_n(stored.begin(), 3, entry);
    entry[3] = core ? 0 : stored[3];
  }
}

std::vector<std::uint8_t> ReadRemaining(std::istream& file) {
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

void CKKDIB::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

void RegisterDibResource(int id, std::vector<std::uint8_t> file) {
  DibResources()[id] = std::move(file);
}

const std::vector<std::uint8_t>* FindDibResource(int id) {
  const auto found = DibResources().find(id);
  return found == DibResources().end() ? nullptr : &found->second;
}

CKKDIB::CKKDIB() { Create(kStartSize, kStartSize); }

int CKKDIB::ColorCount(Bytes header) {
  if (header.size() < kCoreHeaderSize) return 0;
  const bool core = Get32(header, kSizeField) == kCoreHeaderSize;
  if (!core && header.size() < kInfoHeaderSize) return 0;
  const int bitCount = core ? Get16(header, kCoreBitCount) : Get16(header, kBitCountField);
  const std::uint32_t used = core ? 0 : Get32(header, kUsedColorsField);
  switch (bitCount) {
    case 1:
    case 4:
    case 8: {
      const std::uint32_t full = 1U << bitCount;
      return static_cast<int>(used != 0 && used < full ? used : full);
    }
    default:
      return used > std::uint32_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                   : static_cast<int>(used);
  }
}

int CKKDIB::BitCount() const { return Get16(header_, kBitCountField); }

int CKKDIB::GetWidth() const { return Signed(Get32(header_, kWidthField)); }

int CKKDIB::GetHeight() const { return Signed(Get32(header_, kHeightField)); }

DibRect CKKDIB::GetBounds() const { return {0, 0, GetWidth(), GetHeight()}; }

std::size_t CKKDIB::Stride() const {
  const auto bits = RequiredBits(GetWidth(), 1, BitCount());
  return bits ? static_cast<std::size_t>(*bits) : 0;
}

PaletteEntry CKKDIB::Color(int index) const {
  const std::uint8_t* entry = header_.data() + kInfoHeaderSize + 4 * std::clamp(index, 0, 255);
  return {entry[2], entry[1], entry[0]};
}

void CKKDIB::SetColor(int index, PaletteEntry color) {
  if (index < 0 || index >= kMaxColors) return;
  std::uint8_t* entry = header_.data() + kInfoHeaderSize + 4 * index;
  entry[0] = color.blue;
  entry[1] = color.green;
  entry[2] = color.red;
}

void CKKDIB::Replace(std::vector<std::uint8_t> header, std::vector<std::uint8_t> bits) {
  header_ = std::move(header);
  bits_ = std::move(bits);
}

bool CKKDIB::Create(int width, int height) {
  const auto size = RequiredBits(width, height, kEightBits);
  header_.clear();
  bits_.clear();
  if (!size || *size > std::numeric_limits<std::uint32_t>::max()) return false;
  std::vector<std::uint8_t> header(kHeaderBlockSize, 0);
  Put32(header, kSizeField, kInfoHeaderSize);
  Put32(header, kWidthField, static_cast<std::uint32_t>(width));
  Put32(header, kHeightField, static_cast<std::uint32_t>(height));
  Put16(header, kPlanesField, 1);
  Put16(header, kBitCountField, kEightBits);
  for (int i = 0; i < kMaxColors; ++i) {
    std::memset(header.data() + kInfoHeaderSize + 4 * i, i, 3);
  }
  Replace(std::move(header), std::vector<std::uint8_t>(static_cast<std::size_t>(*size), 0));
  return true;
}

bool CKKDIB::Attach(Bytes header, Bytes bits) {
  const int count = ColorCount(header);
  if (count > kMaxColors || header.size() < kInfoHeaderSize) return false;
  if (Get32(header, kSizeField) != kInfoHeaderSize) return false;
  const std::size_t tableEnd = kInfoHeaderSize + 4 * std::size_t(count);
  if (header.size() < tableEnd) return false;
  const int bitCount = Get16(header, kBitCountField);
  if (std::ranges::find(kReadableDepths, bitCount) == std::end(kReadableDepths)) return false;
  const auto size = RequiredBits(Signed(Get32(header, kWidthField)),
                                 Signed(Get32(header, kHeightField)), bitCount);
  if (!size || *size > bits.size()) return false;
  std::vector<std::uint8_t> copied(kHeaderBlockSize, 0);
  std::copy_n(header.begin(), tableEnd, copied.begin());
  Replace(std::move(copied), {bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(*size)});
  return true;
}

// The resource's memory stays the resource's: the bitmap works on a copy of it.
bool CKKDIB::LoadFromResource(int id) {
  const std::vector<std::uint8_t>* resource = FindDibResource(id);
  if (!resource || resource->size() < kFileHeaderSize) return false;
  const std::uint32_t dataOffset = Get32(*resource, 10);
  if (dataOffset > resource->size()) return false;
  const Bytes file(*resource);
  return Attach(file.subspan(kFileHeaderSize), file.subspan(dataOffset));
}

bool CKKDIB::Read(std::istream& file) {
  const std::vector<std::uint8_t> data = ReadRemaining(file);
  try {
    ByteReader reader(data);
    const Bytes fileHeader = reader.Take(kFileHeaderSize);
    if (Get16(fileHeader, 0) != kFileType) return false;
    bool core = false;
    std::vector<std::uint8_t> header = ReadInfoHeader(reader, kFileHeaderSize, core);
    const int count = ColorCount(header);
    if (count > kMaxColors) return false;
    const int bitCount = Get16(header, kBitCountField);
    if (std::ranges::find(kReadableDepths, bitCount) == std::end(kReadableDepths)) return false;
    reader.Seek(kFileHeaderSize + (core ? kCoreHeaderSize : kInfoHeaderSize));
    ReadColorTable(reader, count, core, header);
    const std::uint32_t total = Get32(fileHeader, 2);
    const std::uint32_t dataOffset = Get32(fileHeader, 10);
    if (total <= dataOffset) return false;
    const auto size = RequiredBits(Signed(Get32(header, kWidthField)),
                                   Signed(Get32(header, kHeightField)), bitCount);
    if (!size) return false;
    reader.Seek(dataOffset);
    const Bytes bits = reader.Take(*size);
    Replace(std::move(header), {bits.begin(), bits.end()});
    return true;
  } catch (const MalformedData&) {
    return false;
  }
}

bool CKKDIB::Write(std::ostream& file) const {
  if (!IsEightBit()) return false;
  std::vector<std::uint8_t> fileHeader(kFileHeaderSize, 0);
  Put16(fileHeader, 0, kFileType);
  Put32(fileHeader, 2, static_cast<std::uint32_t>(bits_.size() + kDataOffset));
  Put32(fileHeader, 10, kDataOffset);
  const std::vector<std::uint8_t>* parts[] = {&fileHeader, &header_, &bits_};
  for (const auto* part : parts) {
    file.write(reinterpret_cast<const char*>(part->data()),
               static_cast<std::streamsize>(part->size()));
    if (!file) return false;
  }
  return true;
}

bool CKKDIB::LoadFromFile(const std::filesystem::path& path) {
  const auto chosen = PathOrAsk(path, false);
  if (!chosen) return false;
  std::ifstream file(*chosen, std::ios::binary);
  if (!file) return false;
  return Read(file);
}

// Written beside the file and renamed, so that a failed write keeps the old one.
bool CKKDIB::SaveToFile(const std::filesystem::path& path) const {
  const auto chosen = PathOrAsk(path, true);
  if (!chosen) return false;
  platform::FileReplacement replacement(*chosen);
  if (!replacement.IsGood()) {
    platform::ShowMessage("Failed to open file");
    return false;
  }
  std::ostringstream bytes;
  const bool written = Write(bytes) && replacement.Write(bytes.view()) && replacement.Commit();
  if (!written) platform::ShowMessage("Failed to save file");
  return written;
}

bool CKKDIB::RemapToPalette(const CKKDIBPal* palette) {
  if (!palette || palette->IsEmpty() || !IsEightBit()) return false;
  std::array<std::uint8_t, kMaxColors> map{};
  for (int i = 0; i < kMaxColors; ++i)
    map[i] = static_cast<std::uint8_t>(palette->NearestIndex(Color(i)));
  for (std::uint8_t& pixel : bits_) pixel = map[pixel];
  const auto& entries = palette->Entries();
  const std::size_t count = std::min<std::size_t>(entries.size(), kMaxColors);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* entry = header_.data() + kInfoHeaderSize + 4 * i;
    entry[0] = entries[i].blue;
    entry[1] = entries[i].green;
    entry[2] = entries[i].red;
  }
  Put32(header_, kUsedColorsField, kMaxColors);
  return true;
}

const std::uint8_t* CKKDIB::PixelAddress(int x, int y) const {
  if (!IsEightBit() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return nullptr;
  return bits_.data() + std::size_t(GetHeight() - y - 1) * Stride() + std::size_t(x);
}

std::uint8_t* CKKDIB::PixelAddress(int x, int y) {
  return const_cast<std::uint8_t*>(std::as_const(*this).PixelAddress(x, y));
}

// Rows are copied from the bottom of the rectangle upwards; the start pixels must lie in their
// bitmaps, and the width and the rows are cut to what both bitmaps hold.
void CKKDIB::CopyRect(CKKDIB& target, int xTo, int yTo, int width, int height, int xFrom, int yFrom,
                      int transparent) const {
  if (width <= 0 || height <= 0) return;
  const std::uint8_t* source = PixelAddress(xFrom, yFrom + height - 1);
  std::uint8_t* destination = target.PixelAddress(xTo, yTo + height - 1);
  if (!source || !destination) return;
  const int columns = std::min({width, GetWidth() - xFrom, target.GetWidth() - xTo});
  const int rows = std::min({height, yFrom + height, yTo + height});
  const auto key = static_cast<std::uint8_t>(transparent);
  for (int row = 0; row < rows; ++row) {
    if (transparent == kNoTransparency) {
      std::copy_n(source, columns, destination);
    } else {
      for (int x = 0; x < columns; ++x) {
        if (source[x] != key) destination[x] = source[x];
      }
    }
    if (row + 1 < rows) {
      source += Stride();
      destination += target.Stride();
    }
  }
}

bool CKKDIBPal::Create(const CKKDIB& bitmap) {
  const int count = std::min(bitmap.ColorCount(), CKKDIB::kMaxColors);
  if (count <= 0) return false;
  entries_.clear();
  for (int i = 0; i < count; ++i) entries_.push_back(bitmap.Color(i));
  return true;
}

int CKKDIBPal::NearestIndex(PaletteEntry color) const {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int red = entries_[i].red - color.red;
    const int green = entries_[i].green - color.green;
    const int blue = entries_[i].blue - color.blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace kavolt::shell
