#include "platform/gfx/shadow_dc.h"

namespace kavolt::gfx {

Region ShadowDC::AreaOf(const record::Clip& clip, const CExtState& state) const {
  if (clip.type == RecordType::SelectClipPath) {
    return Region::FromPath(state.path, surfaceToPixels_, state.fillRule, visible_);
  }
  if (clip.type == RecordType::ExtSelectClipRgn) {
    std::vector<IntRect> rects = *clip.rects;
    for (IntRect& rect : rects) rect = Round(deviceToPixels_.BoundsOf(rect));
    return Region(rects);
  }
  CPathList quad;
  quad.AddPolygon(Rect(clip.rects->front()).Corners(),
                  state.mapping.LogicalToDevice().Multiply(deviceToPixels_));
  return Region::FromPath(quad, {}, FillRule::EvenOdd, visible_);
}

void ShadowDC::Apply(const record::Clip& clip, const CExtState& state) {
  const auto share = [](const Region& region) { return std::make_shared<const Region>(region); };
  Level& level = levels_.back();
  if (clip.type == RecordType::SetMetaRgn) level.meta = level.effective;
  if (clip.ResetsClip()) {
    level.clip = nullptr;
  } else if (clip.type != RecordType::OffsetClipRgn) {
    const Region before = level.clip ? *level.clip : Region(Region::kEverything);
    level.clip = share(before.Combined(AreaOf(clip, state), clip.mode));
  } else if (level.clip) {
    const Matrix toPixels = state.mapping.LogicalToDevice().Multiply(deviceToPixels_);
    level.clip = share(level.clip->Moved(Round(toPixels.ApplyToVector(clip.offset))));
  }

  if (level.clip && level.meta) {
    level.effective = share(level.clip->Combined(*level.meta, CombineMode::And));
  } else {
    level.effective = level.clip ? level.clip : level.meta;
  }
}

}  // namespace kavolt::gfx
