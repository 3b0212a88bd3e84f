// How the docking panes of one row share its length: each keeps a proportion of the row, and a
// pane that joins or is resized takes its share without squeezing any pane below a minimum.
#pragma once

#include <cstdint>
#include <span>

namespace kavolt::editor {

struct DockedPane {
  float proportion = 0;  // share of the row's length
  bool visible = true;
  bool docking = true;      // a docking pane (tool bars are not)
  std::uint32_t state = 0;  // kStretchedState marks a pane that stretches along the row
};

inline constexpr std::uint32_t kStretchedState = 4;

struct RowCounts {
  int plain = 0;      // visible panes without kStretchedState
  int stretched = 0;  // visible panes with it
};

class DockRows {
 public:
  // The next balance leaves the row as the window system laid it out (after the user dragged a
  // pane's edge).
  void KeepUserLayoutOnce() { keepUserLayout_ = true; }

  // Balances the proportions of `row`; `changed` is the pane that was added or resized, or
  // nullptr. `rowLength` is the row's length in pixels. Answers false, changing nothing, when the
  // user's layout is kept this once.
  bool Balance(std::span<DockedPane> row, DockedPane* changed, int rowLength, RowCounts& counts);

 private:
  bool keepUserLayout_ = false;
};

// The smallest share a pane keeps in a row of `rowLength` pixels.
float MinimumProportion(int rowLength);

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Where a floating pane of `size` (only its width and height count) goes when put at `at`, so
// that at least kKeptVisible pixels of it stay on the desktop.
inline constexpr int kKeptVisible = 40;
ScreenPoint KeepFloatingOnScreen(ScreenPoint at, const ScreenRect& size, const ScreenRect& desktop);

}  // namespace kavolt::editor
