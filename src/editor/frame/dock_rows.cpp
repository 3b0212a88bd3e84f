#include "editor/frame/dock_rows.h"

#include <algorithm>

namespace kavolt::editor {
namespace {

constexpr float kMinimumPixels = 18.0f;
constexpr float kMinimumWithoutLength = 0.08f;
constexpr float kLargestShare = 0.95f;
constexpr float kWholeRow = 1.0f;

// A pane that already fills nearly the whole row is left as it is.
bool TakesNoShare(const DockedPane& pane) {
  return pane.visible && pane.docking && pane.proportion > kLargestShare;
}

struct Sums {
  float changed = 0;
  float others = 0;
};

Sums CountAndSum(std::span<DockedPane> row, DockedPane* changed, float minimum, RowCounts& counts) {
  Sums sums;
  for (DockedPane& pane : row) {
    if (!pane.visible) continue;
    if ((pane.state & kStretchedState) != 0) {
      ++counts.stretched;
    } else {
      ++counts.plain;
    }
    if (&pane == changed) {
      pane.proportion = std::min(std::max(pane.proportion, minimum), kLargestShare);
      sums.changed += pane.proportion;
    } else {
      sums.others += pane.proportion;
    }
  }
  return sums;
}

void FitChanged(DockedPane& changed, float minimum, Sums& sums) {
  const float factor = sums.others > 0 ? kWholeRow : kWholeRow / sums.changed;
  changed.proportion = std::max(changed.proportion * factor, minimum);
  sums.others += changed.proportion;
}

void ScaleToRow(std::span<DockedPane> row, float total, float minimum) {
  const float factor = kWholeRow / total;
  for (DockedPane& pane : row) {
    if (pane.visible) pane.proportion = std::max(pane.proportion * factor, minimum);
  }
}

}  // namespace

float MinimumProportion(int rowLength) {
  const float minimum =
      rowLength > 0 ? kMinimumPixels / static_cast<float>(rowLength) : kMinimumWithoutLength;
  return std::min(minimum, kWholeRow);
}

ScreenPoint KeepFloatingOnScreen(ScreenPoint at, const ScreenRect& size,
                                 const ScreenRect& desktop) {
  const int width = size.right - size.left;
  const int height = size.bottom - size.top;
  at.x = std::min(at.x, desktop.right - kKeptVisible);
  if (at.x + width < desktop.left + kKeptVisible) at.x = desktop.left + kKeptVisible - width;
  if (at.y + height < desktop.top + kKeptVisible) at.y = desktop.top + kKeptVisible - height;
  at.y = std::min(at.y, desktop.bottom - kKeptVisible);
  return at;
}

bool DockRows::Balance(std::span<DockedPane> row, DockedPane* changed, int rowLength,
                       RowCounts& counts) {
  if (keepUserLayout_) {
    keepUserLayout_ = false;
    return false;
  }
  counts = {};
  const float minimum = MinimumProportion(rowLength);
  if (changed != nullptr && TakesNoShare(*changed)) changed = nullptr;
  Sums sums = CountAndSum(row, changed, minimum, counts);
  if (sums.changed > 0) FitChanged(*changed, minimum, sums);
  if (sums.others > kWholeRow) ScaleToRow(row, sums.others, minimum);
  return true;
}

}  // namespace kavolt::editor
