// Outline fonts read through FreeType.
#pragma once

#include <functional>
#include <memory>

#include "platform/gfx/font_catalog.h"
#include "platform/gfx/font_face.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace kavolt::gfx {

class FreeType {
 public:
  FreeType();

  FT_LibraryRec_* Handle() const { return library_.get(); }

 private:
  std::unique_ptr<FT_LibraryRec_, int (*)(FT_LibraryRec_*)> library_;
};

// An outline font of any format that FreeType reads.
class CTrueTypeFont : public CBaseFont {
 public:
  struct Style {
    bool bold;
    bool italic;
    bool symbol;  // Characters are 8-bit codes of the font's own.

    auto operator<=>(const Style&) const = default;
  };

  // Gives another font for a character that this one lacks, or null.
  using Fallback = std::function<CTrueTypeFont*(char32_t)>;

  // Throws if the file is not an outline font.
  CTrueTypeFont(const FreeType& library, FontFile file, Style style, Fallback fallback);

  bool IsStroked() const override { return false; }
  bool IsSynthesised() const override { return emboldening_ != 0 || slant_ != 0; }
  std::optional<TrueTypeProgram> GetProgram() const override;

 private:
  void LoadMetrics();
  void Synthesise();
  unsigned FindGlyph(char32_t character) const;
  CFontSymbol LoadGlyph(unsigned index) const;
  CFontSymbol LoadOutline(char32_t character) override;

  FontFile file_;
  Style style_;
  Fallback fallback_;
  std::unique_ptr<FT_FaceRec_, int (*)(FT_FaceRec_*)> face_;
  long emboldening_ = 0;
  double slant_ = 0;
};

}  // namespace kavolt::gfx
