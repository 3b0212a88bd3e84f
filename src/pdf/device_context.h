// The device context that plays a metafile into a page's content.
#pragma once

#include "pdf/graphics_state.h"
#include "pdf/page_plan.h"
#include "pdf/page_raster.h"
#include "pdf/patterns.h"
#include "platform/gfx/shadow_dc.h"

namespace kavolt::pdf {

// Plays a metafile into the content of the page.
//
// PDF widens a clip or replaces a transformation only by going back with "Q". So each saved level
// of the picture has a level of "q" that carries its clip, and inside the innermost there is one
// more, the drawing level, that carries the transformation. In region mode one clip level serves
// the whole page.
class CPDFDC : public gfx::Player {
 public:
  CPDFDC(const gfx::CEmf& metafile, gfx::FontLibrary& library, CPDFInfo& fonts, Document& document,
         ByteSink& content);

  // The page is either the records or one image. Its size is in points.
  void WriteRecords(gfx::Point pageSize, PagePlan plan, RasterPieces pieces);
  void WriteRasterPage(gfx::Point pageSize, const RasterPiece& page);

 private:
  // What the preparation of one painting found possible.
  struct CPaintSetup {
    bool stroke = false;
    bool fill = false;
    bool patternUsed = false;
    bool opaqueHatch = false;  // The background colour goes under the fill.
  };

  // The page and its clip: device_context.cpp.
  void BeginPageContent(gfx::Point pageSize);
  void SetUpPage(gfx::Point pageSize);
  void SaveDC() override;
  void RestoreDC(std::size_t levels) override;
  void ChangeClip(const gfx::record::Clip& clip) override;
  void ClipQuad(const gfx::Rect& rect, bool exclude);
  void ClipToRegion(const gfx::Region& region);
  void Refresh();
  void EndPicture() override { out_.WriteOp("%%EOF"); }

  // Shapes: painting.cpp.
  CPaintSetup SetUpPaint(gfx::Paint paint, const gfx::CBrushObject* brush, gfx::Rop2 mode);
  void SetUpFill(const gfx::CBrushObject& brush, gfx::Rop2 mode, CPaintSetup& setup);
  gfx::Color PaintColor(gfx::Color color, gfx::Rop2 mode) const;
  void PaintOpaqueBackground(const std::function<void()>& fill);
  void Finish(const CPaintSetup& setup);
  void PaintPath(gfx::Paint paint, bool bracketed) override;
  void FillRects(std::span<const gfx::Rect> rects, const gfx::CBrushObject* brush, gfx::Rop2 mode);
  void FillRect(const gfx::Rect& rect);
  void SetPixel(const gfx::record::Pixel& pixel) override;

  // Bitmaps and regions: image_output.cpp.
  void DrawBitmap(const gfx::record::Blit& blit) override;
  void DrawRegion(const gfx::record::RegionPaint& region) override;
  void DrawImage(const ImageView& view, const gfx::Matrix& placement);
  void DrawPiece(const RasterPiece& piece);

  // Text: text_output.cpp.
  void SubstituteFont(gfx::CFontObject& font) const override { fonts_.SubstituteFont(font); }
  void DrawText(const gfx::record::Text& text, const gfx::TextRun& run) override;
  void EmitText(gfx::TextRun run);
  void ShowText(const gfx::TextRun& run, const CFontEntry& entry);

  const std::string& NameOf(ResourceKind kind, CPdfObject& object) {
    return document_.resources.FindOrAddResource(kind, object);
  }
  gfx::Matrix PageToUser() const { return pdf_.Current().ctm.Invert().value(); }

  CPDFInfo& fonts_;
  Document& document_;
  const CPDFAttr& settings_ = document_.settings;
  gfx::Rect frame_;
  gfx::Matrix deviceToPage_;
  ContentWriter out_;
  GraphicsState pdf_{document_, out_};
  ImageTable images_{document_};
  PatternTable patterns_{document_, images_};
  PagePlan plan_;
  RasterPieces pieces_;
  gfx::ShadowDC shadow_;
  std::shared_ptr<const gfx::Region> writtenClip_;  // in region mode
};

}  // namespace kavolt::pdf
