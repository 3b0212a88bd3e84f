#include "pdf/page_plan.h"

namespace kavolt::pdf {
namespace {

using gfx::RecordType;
using gfx::Rop2;
namespace record = gfx::record;

class Planner : public gfx::Player {
 public:
  Planner(const gfx::CEmf& metafile, gfx::FontLibrary& library, CPDFInfo& fonts)
      : Player(metafile, library, DeviceToPage(metafile)), fonts_(fonts) {}

  PagePlan TakePlan() { return std::move(plan_); }

 private:
  struct ClipLink {
    std::uint32_t index;
    bool resetsClip;
    const ClipLink* predecessor;
  };

  void SubstituteFont(gfx::CFontObject& font) const override { fonts_.SubstituteFont(font); }
  void SaveDC() override { clipInEffect_.push_back(clipInEffect_.back()); }
  void RestoreDC(std::size_t levels) override {
    clipInEffect_.resize(clipInEffect_.size() - levels);
  }

  void ChangeClip(const record::Clip& clip) override {
    const ClipLink*& current = clipInEffect_.back();
    const bool offsets = clip.type == RecordType::OffsetClipRgn;
    const bool unclipped = current == nullptr || current->resetsClip;
    if (unclipped && (offsets || clip.ResetsClip())) return;

    const bool narrows = clip.mode == gfx::CombineMode::And ||
                         clip.type == RecordType::ExcludeClipRect ||
                         (clip.type == RecordType::ExtSelectClipRgn &&
                          clip.mode == gfx::CombineMode::Copy && current == nullptr);
    if (offsets || !narrows) plan_.regionMode = true;
    current = &links_.emplace_back(ClipLink{RecordIndex(), clip.ResetsClip(), current});
  }

  void MarkClipUsed() {
    const ClipLink* link = clipInEffect_.back();
    while (link != nullptr && plan_.usedClips.insert(link->index).second) link = link->predecessor;
  }

  // A line that is mixed with the page passes as a plain one, but an area does not.
  void PaintPath(gfx::Paint paint, bool bracketed) override {
    const Rop2 mode = State().rop2;
    if (!bracketed && Fills(paint) && !IsPlainPaint(mode) && mode != Rop2::Nop) {
      plan_.rasterPage = true;
    }
    MarkClipUsed();
  }

  void DrawText(const record::Text&, const gfx::TextRun& run) override {
    if (State().path.IsOpen()) plan_.rasterPage = true;
    if (!run.characters.empty()) fonts_.RecordText(run);
    MarkClipUsed();
  }

  void DrawBitmap(const record::Blit& blit) override {
    if (blit.mask || !(IsCopy(blit.rop) || AsFill(blit.rop))) {
      plan_.captures[RecordIndex()] = blit.placement.BoundsOf(gfx::kUnitSquare);
    }
    MarkClipUsed();
  }

  void DrawRegion(const record::RegionPaint& region) override {
    const Rop2 mode = State().rop2;
    const bool mixes = region.type == RecordType::FrameRgn || !IsPlainPaint(mode);
    if (region.type == RecordType::InvertRgn || (mixes && mode != Rop2::Nop)) {
      gfx::Rect bounds = region.rects.front();
      for (const gfx::Rect rect : region.rects)
        bounds = bounds.Including(rect.from).Including(rect.to);
      plan_.captures[RecordIndex()] = bounds.Widened({1, 1});
    }
    MarkClipUsed();
  }

  void SetPixel(const record::Pixel&) override { MarkClipUsed(); }
  void FloodFill(const record::FloodFill&) override { plan_.rasterPage = true; }

  CPDFInfo& fonts_;
  PagePlan plan_;
  std::list<ClipLink> links_;
  std::vector<const ClipLink*> clipInEffect_{nullptr};  // for each saved level
};

}  // namespace

PagePlan DryRun(const gfx::CEmf& metafile, gfx::FontLibrary& library, CPDFInfo& fonts) {
  Planner planner(metafile, library, fonts);
  planner.PlayRecords();
  return planner.TakePlan();
}

gfx::Matrix DeviceToPage(const gfx::CEmf& metafile) {
  const gfx::Rect frame = metafile.GetFrameRect();
  return metafile.DeviceToPoints().Multiply({1, 0, 0, -1, 0, frame.from.y + frame.to.y});
}

std::optional<Rop2> AsFill(gfx::Rop3 rop) {
  for (const Rop2 mode : {Rop2::Black, Rop2::NotCopyPen, Rop2::Nop, Rop2::CopyPen, Rop2::White}) {
    if (ToRop3(mode) == rop) return mode;
  }
  return std::nullopt;
}

}  // namespace kavolt::pdf
