#include "apps/shell/app/dib_painting.h"

#include <QPainter>
#include <cstring>

namespace kavolt::shell {
namespace {

QRgb ToRgb(PaletteEntry color) { return qRgb(color.red, color.green, color.blue); }

// The colour of pixel x of a stored row of 1, 4 or 24 bits a pixel.
QRgb PixelOf(const CKKDIB& bitmap, const std::uint8_t* row, int x) {
  switch (bitmap.BitCount()) {
    case 1:
      return ToRgb(bitmap.Color((row[x / 8] >> (7 - x % 8)) & 1));
    case 4:
      return ToRgb(bitmap.Color((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xf));
    default:
      return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
}

}  // namespace

QImage ToImage(const CKKDIB& bitmap) {
  const int width = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  const std::size_t stride = bitmap.Stride();
  const bool indexed = bitmap.BitCount() == 8;
  QImage image(width, height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (indexed) {
    QList<QRgb> table;
    for (int i = 0; i < CKKDIB::kMaxColors; ++i) table.push_back(ToRgb(bitmap.Color(i)));
    image.setColorTable(table);
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = bitmap.Bits().data() + std::size_t(height - 1 - y) * stride;
    if (indexed) {
      std::memcpy(image.scanLine(y), row, std::size_t(width));
      continue;
    }
    auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) pixels[x] = PixelOf(bitmap, row, x);
  }
  return image;
}

int DrawDib(const CKKDIB& bitmap, QPainter* painter, const QRect* rectangle) {
  if (!painter) return 0;
  const QRect target = rectangle ? *rectangle : QRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
  painter->drawImage(target, ToImage(bitmap));
  return bitmap.GetHeight();
}

}  // namespace kavolt::shell
