// Device-independent bitmaps, decoded into plain rows.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

// The bottom row is stored first, without padding. A pixel is an index of 1, 4 or 8 bits, the
// leftmost in the high bits of its byte, or the three bytes red, green and blue.
struct Bitmap {
  static constexpr int kTrueColor = 24;

  std::int32_t width = 0;
  std::int32_t height = 0;
  int bitCount = kTrueColor;
  std::vector<Color> palette;  // empty exactly for true colour
  std::vector<std::uint8_t> samples;

  auto operator<=>(const Bitmap&) const = default;

  IntRect Bounds() const { return {0, 0, width, height}; }
  std::size_t GetRowBytes() const { return (std::size_t(width) * bitCount + 7) / 8; }
  platform::Bytes Row(std::size_t fromBottom) const {
    return std::span(samples).subspan(fromBottom * GetRowBytes(), GetRowBytes());
  }

  // The index or colour of a pixel, with y counted from the top. Setting needs a zero there.
  std::uint32_t Sample(IntPoint at) const;
  void SetSample(IntPoint at, std::uint32_t value);

  Bitmap Cropped(const IntRect& area) const;
};

using SharedBitmap = std::shared_ptr<const Bitmap>;

// Makes equal bitmaps one object, so that they are stored and written once.
class BitmapCache {
 public:
  SharedBitmap FindOrAddImage(Bitmap bitmap);

 private:
  struct ByContent {
    bool operator()(const SharedBitmap& a, const SharedBitmap& b) const { return *a < *b; }
  };

  std::set<SharedBitmap, ByContent> bitmaps_;
};

// A bitmap as a file holds it.
struct StoredBitmap {
  platform::Bytes header;  // with the colour table or the masks
  platform::Bytes bits;
  bool paletteIndices = false;            // The table refers to the selected palette.
  std::optional<std::uint32_t> bandRows;  // The bits hold only so many rows.
};

// None for a format that is not known. What the data leave out is filled in; these bytes are
// taken off `allowance`, and MalformedData is thrown when it does not cover them.
std::optional<Bitmap> DecodeBitmap(const StoredBitmap& stored, std::uint64_t& allowance);

// Whether the header says that the top row is stored first.
bool IsTopDown(const StoredBitmap& stored);

}  // namespace kavolt::gfx
