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

}  // namespace kavolt::editor
