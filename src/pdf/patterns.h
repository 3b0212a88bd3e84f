// Tiling patterns for hatched and bitmap brushes. They lie in the space of the page, so a pixel of
// a brush is a point wide whatever the mapping.
#pragma once

#include <map>

#include "pdf/images.h"
#include "platform/gfx/objects.h"

namespace kavolt::pdf {

// Makes one object for each pattern. `origin` is the brush origin.
class PatternTable {
 public:
  PatternTable(Document& document, ImageTable& images) : document_(document), images_(images) {}

  // Uncoloured.
  CPdfObject& GetHatchPattern(gfx::Hatch hatch, gfx::IntPoint origin);
  CPdfObject& GetImagePattern(const ImageView& tile, gfx::IntPoint origin);

 private:
  CPdfStreamedObj& MakePattern(bool colored, gfx::Point offset, gfx::Point size);

  Document& document_;
  ImageTable& images_;
  std::map<std::pair<gfx::Hatch, gfx::IntPoint>, CPdfStreamedObj*> hatches_;
  std::map<std::pair<const CPdfImage*, gfx::IntPoint>, CPdfStreamedObj*> tiles_;
};

}  // namespace kavolt::pdf
