// A device-independent bitmap in memory: the 40-byte information header with room for 256 colour
// entries, and the pixel bits, bottom row first, each row padded to 4 bytes. It reads bitmap files
// of 1, 4, 8 and 24 bits per pixel; the pixel operations count one byte per pixel and so work on
// 8-bit bitmaps only, refusing the others.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::shell {

struct DibRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const DibRect&) const = default;
};

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};

class CKKDIBPal;

class CKKDIB {
 public:
  static constexpr int kMaxColors = 256;
  static constexpr std::size_t kInfoHeaderSize = 40;
  static constexpr std::size_t kCoreHeaderSize = 12;
  static constexpr std::size_t kHeaderBlockSize = kInfoHeaderSize + 4 * kMaxColors;  // 1064
  static constexpr std::size_t kFileHeaderSize = 14;
  static constexpr std::uint32_t kDataOffset = kFileHeaderSize + kHeaderBlockSize;  // 1078
  static constexpr std::uint16_t kFileType = 19778;                                 // "BM"
  static constexpr char kFileFilter[] =
      "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

  // Asks the user for a file (with the filter above) when a load or save gets no path; none when
  // the user cancels. Without one installed nothing is asked and the call fails.
  using FileChooser = std::function<std::optional<std::filesystem::path>(bool forSaving)>;
  static void SetFileChooser(FileChooser chooser);

  // The 16 x 16 grey start image.
  CKKDIB();
  virtual ~CKKDIB() = default;

  // A new 8-bit bitmap, all pixels 0, with a grey ramp for its colours.
  bool Create(int width, int height);
  // Copies the header with its colour table and the bits that it needs.
  bool Attach(platform::Bytes header, platform::Bytes bits);

  virtual bool LoadFromResource(int id);
  virtual bool LoadFromFile(const std::filesystem::path& path);
  // A bitmap file from the stream's current position; a failure leaves the bitmap as it was.
  virtual bool Read(std::istream& file);
  virtual bool Write(std::ostream& file) const;
  virtual bool SaveToFile(const std::filesystem::path& path) const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  virtual bool RemapToPalette(const CKKDIBPal* palette);
  virtual DibRect GetBounds() const;
  virtual void CopyRect(CKKDIB& target, int xTo, int yTo, int width, int height, int xFrom,
                        int yFrom, int transparent) const;

  // Pixel (x, y), y counted from the top; null outside the bitmap or when it is not 8-bit.
  std::uint8_t* PixelAddress(int x, int y);
  const std::uint8_t* PixelAddress(int x, int y) const;
  int ColorCount() const { return ColorCount(header_); }
  // The colour count of a header, 12 bytes for a core header, else an information header.
  static int ColorCount(platform::Bytes header);

  int BitCount() const;
  // The bytes of one stored row: ((width x bits + 31) / 32) x 4.
  std::size_t Stride() const;
  PaletteEntry Color(int index) const;
  void SetColor(int index, PaletteEntry color);
  const std::vector<std::uint8_t>& Header() const { return header_; }
  const std::vector<std::uint8_t>& Bits() const { return bits_; }

 private:
  bool IsEightBit() const { return BitCount() == 8; }
  void Replace(std::vector<std::uint8_t> header, std::vector<std::uint8_t> bits);

  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> bits_;
};

// A palette made from a bitmap's colour table.
class CKKDIBPal {
 public:
  bool Create(const CKKDIB& bitmap);
  const std::vector<PaletteEntry>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  // The index of the entry nearest to the colour; the first of equally near ones.
  int NearestIndex(PaletteEntry color) const;

 private:
  std::vector<PaletteEntry> entries_;
};

// The resources of type "DIB" by id, each a complete bitmap file. The application registers its
// pictures at start-up.
void RegisterDibResource(int id, std::vector<std::uint8_t> file);
const std::vector<std::uint8_t>* FindDibResource(int id);

}  // namespace kavolt::shell
