#include "core/ui/point_marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/parts.h"
#include "platform/vector_clones.h"

namespace kavolt::core::ui {
namespace {

// How much of each pixel of the clip still shows through the marks laid on it, with a margin on
// every side as wide as a mark, so that a mark across the clip's edge needs no checks.
class Transmittance {
 public:
  Transmittance(QRect clip, int margin, std::vector<float>& room)
      : clip_(clip),
        margin_(margin),
        width_(clip.width() + 2 * margin),
        left_(clip.left() - margin),
        top_(clip.top() - margin),
        right_(clip.right() + margin),
        bottom_(clip.bottom() + margin),
        shown_(room) {
    shown_.assign(std::size_t(width_) * (clip.height() + 2 * margin), 1.0f);
  }

  // Whether a block of `span` pixels from (x, y) lies inside; never for one at no number.
  bool Holds(float x, float y, int span) const {
    return x >= left_ && y >= top_ && x + span - 1 <= right_ && y + span - 1 <= bottom_;
  }

  float* Row(int x, int y) { return &shown_[std::size_t(y - top_) * width_ + (x - left_)]; }

  // Each pixel of the clip becomes `colour` over what shows through of it.
  void BlendInto(QImage& picture, QColor colour) const {
    const float red = colour.red(), green = colour.green(), blue = colour.blue();
    for (int y = clip_.top(); y <= clip_.bottom(); ++y) {
      auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
      const float* shown = &shown_[std::size_t(y - top_) * width_ + margin_];
      for (int x = clip_.left(); x <= clip_.right(); ++x) {
        const float through = shown[x - clip_.left()];
        if (through == 1.0f) continue;
        const QRgb under = pixels[x];
        const auto mix = [through](float mark, int ground) {
          return int(std::lround(mark + (float(ground) - mark) * through));
        };
        pixels[x] = qRgb(mix(red, qRed(under)), mix(green, qGreen(under)), mix(blue, qBlue(under)));
      }
    }
  }

 private:
  QRect clip_;
  int margin_, width_, left_, top_, right_, bottom_;
  std::vector<float>& shown_;
};

// How much of each of the pixels `origin`, `origin` + 1, ... the interval [from, to) covers.
template <int kSpan>
inline void Covered(float from, float to, float origin, float (&cover)[kSpan]) {
  for (int k = 0; k < kSpan; ++k) {
    const float low = std::max(from, origin + k), high = std::min(to, origin + k + 1);
    cover[k] = std::max(high - low, 0.0f);
  }
}

// What shows through of a pixel below this moves none of its colours by half a level of 255, so it
// is none: the many marks over one pixel would otherwise take it through numbers too small for the
// processor's quick arithmetic.
constexpr float kLeastShowing = 1.0f / 1024;

inline float Visible(float through) { return through < kLeastShowing ? 0.0f : through; }

// The columns of the picture that one thread marks.
struct Band {
  int left, right;
};

// Blends the rows of one mark's pixels, those of its columns from `first` to before `end`.
template <int kSpan>
struct MarkRows {
  float across[kSpan], leftEdge[kSpan], rightEdge[kSpan];
  float down[kSpan], topEdge[kSpan], bottomEdge[kSpan];
  float inside[kSpan];  // in a row that the fill alone crosses whole

  void Blend(Transmittance& shown, int left, int top, int first, int end) const {
    for (int j = 0; j < kSpan; ++j) {
      float* row = shown.Row(left, top + j);
      if (topEdge[j] == 0 && bottomEdge[j] == 0) {
        if (down[j] == 0) continue;
        if (down[j] == 1) {
          for (int k = first; k < end; ++k) row[k] = Visible(row[k] * inside[k]);
          continue;
        }
      }
      for (int k = first; k < end; ++k) {
        row[k] = Visible(row[k] * (1 - across[k] * down[j]) * (1 - across[k] * topEdge[j]) *
                         (1 - across[k] * bottomEdge[j]) * (1 - leftEdge[k] * down[j]) *
                         (1 - rightEdge[k] * down[j]));
      }
    }
  }
};

// One mark, blended in those of the `kSpan` by `kSpan` pixels from its top left that lie in `band`.
// The fill and the four edges each cover a rectangle, so each covers a pixel by the product of its
// cover across and down; in a row that only the fill crosses, and all of it, that is the cover
// across alone.
template <int kSpan>
void Mark(Transmittance& shown, QPointF centre, float half, float halfEdge, Band band) {
  const float x = float(centre.x()), y = float(centre.y());
  const float left = std::floor(x - half - halfEdge), top = std::floor(y - half - halfEdge);
  if (!shown.Holds(left, top, kSpan)) return;
  const int first = std::max(0, band.left - int(left));
  const int end = std::min(kSpan, band.right + 1 - int(left));
  if (first >= end) return;
  MarkRows<kSpan> mark;
  Covered(x - half, x + half, left, mark.across);
  Covered(x - half - halfEdge, x - half + halfEdge, left, mark.leftEdge);
  Covered(x + half - halfEdge, x + half + halfEdge, left, mark.rightEdge);
  Covered(y - half, y + half, top, mark.down);
  Covered(y - half - halfEdge, y - half + halfEdge, top, mark.topEdge);
  Covered(y + half - halfEdge, y + half + halfEdge, top, mark.bottomEdge);
  for (int k = 0; k < kSpan; ++k) {
    mark.inside[k] = (1 - mark.across[k]) * (1 - mark.leftEdge[k]) * (1 - mark.rightEdge[k]);
  }
  if (first == 0 && end == kSpan) {
    mark.Blend(shown, int(left), int(top), 0, kSpan);  // the whole mark: a loop of fixed length
  } else {
    mark.Blend(shown, int(left), int(top), first, end);
  }
}

// The widest mark that is drawn whole, in pixels; a wider one is cut at this.
constexpr int kMostSpan = 64;

// Few marks are laid down faster than threads start.
constexpr std::size_t kMarksForThreads = 20'000;
constexpr int kMostBands = 8;

// Whether the centres run from left to right, each at a number, as the points of data sorted by x.
bool RunLeftToRight(std::span<const QPointF> centres) {
  for (std::size_t i = 0; i < centres.size(); ++i) {
    if (!std::isfinite(centres[i].x()) || (i > 0 && centres[i].x() < centres[i - 1].x())) {
      return false;
    }
  }
  return true;
}

// The centres that a band's marks can come from: all of them, or where they run from left to
// right, those within a mark's reach of the band.
std::span<const QPointF> CentresNear(std::span<const QPointF> centres, bool leftToRight, Band band,
                                     double scale, double reach) {
  if (!leftToRight) return centres;
  const auto x = [](const QPointF& centre) { return centre.x(); };
  const auto from = std::ranges::lower_bound(centres, (band.left - reach) / scale, {}, x);
  const auto to = std::ranges::upper_bound(centres, (band.right + 1 + reach) / scale, {}, x);
  return {from, std::max(from, to)};
}

// The marks of one band, in a copy for the wider vector unit where the processor has one.
template <int kSpan>
void MarkBandOf(Transmittance& shown, std::span<const QPointF> centres, double scale, float half,
                float halfEdge, Band band) {
  for (const QPointF& centre : centres) Mark<kSpan>(shown, centre * scale, half, halfEdge, band);
}

KAVOLT_VECTOR_CLONES [[gnu::flatten]] void MarkBand(Transmittance& shown,
                                                    std::span<const QPointF> centres, double scale,
                                                    int span, float half, float halfEdge,
                                                    Band band) {
  switch (span) {
    case 8:
      return MarkBandOf<8>(shown, centres, scale, half, halfEdge, band);
    case 16:
      return MarkBandOf<16>(shown, centres, scale, half, halfEdge, band);
    case 32:
      return MarkBandOf<32>(shown, centres, scale, half, halfEdge, band);
    default:
      return MarkBandOf<kMostSpan>(shown, centres, scale, half, halfEdge, band);
  }
}

// The marks touching each band of columns of the clip are laid down by a thread of the band's
// own: the threads share the centres, which they only read, and each writes only its own columns.
// Each pixel takes its marks in their order, so the picture does not depend on the threads.
void MarkAll(Transmittance& shown, QRect clip, std::span<const QPointF> centres, double scale,
             int span, float half, float halfEdge) {
  const int bands = centres.size() < kMarksForThreads ? 1 : kMostBands;
  const int bandColumns = std::max(span, (clip.width() + bands - 1) / bands);
  const bool leftToRight = bands > 1 && RunLeftToRight(centres);
  platform::ForEachPart(clip.width(), bandColumns, [&](int, int first, int columns) {
    const Band band{clip.left() + first, clip.left() + first + columns - 1};
    MarkBand(shown, CentresNear(centres, leftToRight, band, scale, span), scale, span, half,
             halfEdge, band);
  });
}

}  // namespace

void PointMarks::Draw(QImage& picture, QRect clip, std::span<const QPointF> centres, double scale,
                      QColor colour, double size, double edge) {
  clip &= picture.rect();
  if (clip.isEmpty()) return;
  const float half = float(size * scale / 2), halfEdge = float(edge * scale / 2);
  // A mark reaches over its size and its edge, and one more pixel where it starts part-way in one.
  const double reach = (size + edge) * scale + 1;
  const int span = reach <= 8 ? 8 : reach <= 16 ? 16 : reach <= 32 ? 32 : kMostSpan;
  Transmittance shown(clip, span, shown_);
  MarkAll(shown, clip, centres, scale, span, half, halfEdge);
  shown.BlendInto(picture, colour);
}

}  // namespace kavolt::core::ui
