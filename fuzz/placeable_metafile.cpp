// Any bytes as a placeable metafile: refused, or decoded and drawn.

#include "platform/gfx/placeable_metafile.h"

#include "fuzz_target.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/font_library.h"
#include "platform/gfx/raster_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  const auto metafile = gfx::LoadPlaceableMetafile({data, size});
  if (!metafile) return 0;
  fuzz::Accepted();
  static gfx::FontLibrary fonts;
  gfx::Canvas canvas({64, 64});
  gfx::RasterPlayer(*metafile, fonts, canvas).PlayRecords();
  return 0;
}
