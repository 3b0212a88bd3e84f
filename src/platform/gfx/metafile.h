// An enhanced metafile, decoded into its records.
#pragma once

#include <optional>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gfx/records.h"

namespace kavolt::gfx {

// An enhanced metafile, decoded. Nothing in it points into the file's bytes.
struct CEmf {
  // None without a sound header, or if the chain of records is broken so that the rest of the
  // picture is lost. A record that is damaged in itself is dropped and keeps its index.
  static std::optional<CEmf> Load(platform::Bytes file);

  // The frame of the picture in points, y downward. It is never empty.
  Rect GetFrameRect() const;

  // Of the device whose pixels the picture was recorded in.
  Point PixelsPerMillimetre() const;
  Matrix DeviceToPoints() const;

  IntRect frame;  // in hundredths of a millimetre, all four edges included
  IntPoint deviceSize;
  IntPoint deviceMillimetres;
  std::uint16_t handleCount = 0;
  std::vector<CEmfRecord> records;
};

}  // namespace kavolt::gfx
