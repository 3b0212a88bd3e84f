// A placeable Windows metafile: a header that places the picture, then the 16-bit records of an
// old-style metafile. They are decoded into the records that the players draw, so that the
// picture's bounding box becomes the frame.
#pragma once

#include <optional>

#include "platform/byte_reader.h"
#include "platform/gfx/metafile.h"

namespace kavolt::gfx {

// The placement that the header gives, in units of `unitsPerInch`.
struct PlaceableHeader {
  IntRect box;
  std::int32_t unitsPerInch = 0;
};

// None unless the header is sound: its key, a box that is not empty and units per inch above 0.
std::optional<PlaceableHeader> ReadPlaceableHeader(platform::Bytes file);

// None without a sound header, or if the chain of records is broken. A record that is damaged in
// itself is dropped; records that draw nothing the players know are skipped.
std::optional<CEmf> LoadPlaceableMetafile(platform::Bytes file);

}  // namespace kavolt::gfx
