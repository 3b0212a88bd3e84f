// What a device context holds at one level of saving.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/mapping.h"
#include "platform/gfx/objects.h"
#include "platform/gfx/path.h"
#include "platform/gfx/raster_operation.h"

namespace kavolt::gfx {

// What a device context holds for one level of saving, apart from the clip.
struct CExtState {
  Mapping mapping;
  Matrix logicalToSurface;
  CPathList path;
  bool counterClockwise = true;
  Color backgroundColor = kWhite;
  bool opaqueBackground = true;
  Rop2 rop2 = Rop2::CopyPen;
  Color textColor = kBlack;
  std::uint32_t textAlign = 0;
  IntPoint brushOrigin;
  FillRule fillRule = FillRule::EvenOdd;
  double miterLimit = 10;

  // All but the palette may be null.
  std::shared_ptr<const CPenObject> pen;
  std::shared_ptr<const CBrushObject> brush;
  std::shared_ptr<const CFontObject> font;
  std::shared_ptr<CPaletteObject> palette;

  Color ResolveColor(Color color) const {
    return color & kPaletteIndex ? palette->GetEntryColor(color & 0xFFFF) : color & kWhite;
  }

  // The colours that the indices of a bitmap stand for.
  std::vector<Color> PaletteOf(const Bitmap& bitmap) const {
    std::vector<Color> colors = bitmap.palette;
    for (Color& color : colors) color = ResolveColor(color);
    return colors;
  }

  std::vector<Color> PaletteOf(const CBrushObject& patternBrush) const {
    if (patternBrush.style == CBrushObject::Style::Pattern) return PaletteOf(*patternBrush.pattern);
    return {ResolveColor(textColor), ResolveColor(backgroundColor)};
  }
};

}  // namespace kavolt::gfx
