// The editor's panes and tool bars as a person moves them with the mouse: a pane dragged out of
// the window floats, stays on the desktop, and comes back as it was left when the editor opens
// again, as does a bar that was hidden.
#include "journeys/support/editor_journey.h"

namespace kavolt::journey {
namespace {

class EditorBars : public EditorJourneyBase {
 protected:
  // A pane floats when its window is one of the program's own, not a part of the editor's.
  bool Floats(const Program& kavolt, const std::string& pane) {
    const auto found = kavolt.Find({"frame", pane});
    if (!found) return false;
    const auto parent = found->Parent();
    return parent && parent->Role() == "application";
  }

  // Drags a pane by its title bar, which is the top of its own box, `grab` pixels from its left,
  // by (dx, dy), in steps as a hand moves.
  void DragTitle(const Box& pane, int grab, int dx, int dy) {
    const int x = pane.x + grab;
    const int y = pane.y + kTitleBarMiddle;
    You().MoveTo(x, y);
    You().Press();
    for (int step = 1; step <= kSteps; ++step) {
      You().MoveTo(x + dx * step / kSteps, y + dy * step / kSteps);
    }
    You().Release();
  }

  static bool Holds(const Box& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
  }

  static constexpr int kTitleBarMiddle = 8;
  static constexpr int kSteps = 10;
  static constexpr int kSliver = 10;
  static constexpr int kKeptVisible = 40;  // of a floating pane, on the desktop
};

TEST_F(EditorBars, AFloatedPaneStaysOnTheDesktopAndComesBackAfloatWithTheBarsLeftHidden) {
  Program& kavolt = OpenInEditor("bars.c", "int b;\n");
  const std::string window = "Untitled - Code Editor - [bars.c]";

  Step("drag the Workspace pane by its title into the middle of the window");
  const Box docked =
      PlaceInSight(kavolt, Expect(kavolt, {"frame", "Workspace"}), "the docked Workspace pane");
  const Box editor = PlaceInSight(kavolt, Expect(kavolt, {"frame", window}), "the editor");
  DragTitle(docked, docked.width / 2, editor.CentreX() - docked.CentreX(),
            editor.CentreY() - docked.y);
  // The pane floats as soon as the drag takes it out, and follows the pointer until the drop:
  // its place counts once it holds the point where the title was let go.
  const int dropX = editor.CentreX();
  const int dropY = editor.CentreY() + kTitleBarMiddle;
  Box afloat;
  ExpectState(
      [&] {
        const auto place = Floats(kavolt, "Workspace")
                               ? Expect(kavolt, {"frame", "Workspace"}).Place()
                               : std::nullopt;
        if (place) afloat = *place;
        return place && Holds(*place, dropX, dropY);
      },
      "the Workspace pane to float where it was dropped");

  Step("drag it off the right of the desktop until a sliver of it shows");
  const int desktopRight = static_cast<int>(Screen().Size().width);
  // Held near its left end, so that the pointer stays on the desktop.
  DragTitle(afloat, kTitleBarMiddle, desktopRight - kSliver - afloat.x, 0);
  ExpectState(
      [&] {
        const auto place = Expect(kavolt, {"frame", "Workspace"}).Place();
        return place && place->x == desktopRight - kKeptVisible;
      },
      "the pane to come back until 40 pixels of it show");

  Step("hide the Build bar, and close the editor");
  PickEditorMenu(kavolt, window, "View", "Build");
  ExpectGone(kavolt, {"tool bar", "Build"});
  PickEditorMenu(kavolt, window, "File", "Exit");
  ExpectGone(kavolt, {"frame", window});

  Step("open the editor again");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type("editor.open(bars.c)\n");
  ExpectKeyboardIn(kavolt, {"frame", "bars.c"});
  ExpectState([&] { return Floats(kavolt, "Workspace"); }, "the Workspace pane afloat again");
  const Accessible reopened = Expect(kavolt, {"frame", EditorTitle(kavolt)});
  ExpectState(
      [&] {
        return reopened.Find({"tool bar", "Standard"}).has_value();
      },
      "the Standard bar to show");
  EXPECT_FALSE(reopened.Find({"tool bar", "Build"}));
}

}  // namespace
}  // namespace kavolt::journey
