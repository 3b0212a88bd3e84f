// Bitmaps as image objects.
#pragma once

#include <map>

#include "pdf/document.h"
#include "platform/gfx/bitmap.h"

namespace kavolt::pdf {

// A bitmap as it is to appear.
struct ImageView {
  gfx::SharedBitmap bitmap;
  gfx::IntRect source;
  std::vector<gfx::Color> palette;  // in place of the bitmap's, without palette indices
  bool inverted = false;

  auto operator<=>(const ImageView&) const = default;
};

// The rows go bottom row first, so the top left of the bitmap is at (0, 0) of the unit square.
class CPdfImage : public CPdfStreamedObj {
 public:
  CPdfImage(CPdfHolder& holder, const CPDFAttr& settings, ImageView view);

 private:
  void WriteBody(OutputFile& file) override;
  void AddColorSpace(bool gray);
  std::unique_ptr<IFilter> ChooseFilter(int components) const;
  void WriteSamples(const gfx::Bitmap& bitmap, bool gray, ByteSink& sink) const;
  void Translate(gfx::Color color, bool gray, std::string& samples) const;

  const CPDFAttr& settings_;
  ImageView view_;
};

// Makes one object for each view.
class ImageTable {
 public:
  explicit ImageTable(Document& document) : document_(document) {}

  CPdfImage& GetPdfImage(const ImageView& view);

 private:
  Document& document_;
  std::map<ImageView, CPdfImage*> images_;
};

}  // namespace kavolt::pdf
