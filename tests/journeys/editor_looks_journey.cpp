// What the editor's Edit, Tools and Window items change in how a file looks, judged by the
// colours on the screen and the panes in the window.
#include <functional>

#include "journeys/support/colours.h"
#include "journeys/support/editor_journey.h"

namespace kavolt::journey {
namespace {

class EditorLooks : public EditorJourneyBase {
 protected:
  // The pixels of the first line of the view in `frame` that `counted` picks, left of the
  // margin's column.
  int CountOnFirstLine(const Program& kavolt, const std::string& frame,
                       const std::function<bool(std::uint32_t)>& counted) {
    const Box box = *Expect(kavolt, {"frame", frame}).Place();
    int count = 0;
    for (int y = box.y + 2; y < box.y + kLineHeight; ++y) {
      for (int x = box.x + kGutterWidth; x < box.x + kGutterWidth + kLineWidth; ++x) {
        if (counted(Screen().ColourAt(x, y))) ++count;
      }
    }
    return count;
  }

  static constexpr int kGutterWidth = 24;
  static constexpr int kLineHeight = 16;
  static constexpr int kLineWidth = 160;
};

// A colour that is neither black, white nor grey: the keywords' colour.
bool IsColoured(std::uint32_t colour) {
  const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  return std::max({red, green, blue}) - std::min({red, green, blue}) > 60;
}

// Show Whitespace marks the spaces between the words, Syntax Colouring takes the keywords' colour.
TEST_F(EditorLooks, WhitespaceMarksAndSyntaxColouringChangeTheColoursOfALine) {
  Program& kavolt = OpenInEditor("looks.c", "int   while\n\n");
  const std::string window = "Untitled - Code Editor - [looks.c]";
  You().Key("ctrl+End");  // the caret away from the line that is looked at
  ExpectCaret(kavolt, "Ln 3, Col 1");
  const auto dark = [&] { return CountOnFirstLine(kavolt, "looks.c", IsDark); };
  const auto coloured = [&] { return CountOnFirstLine(kavolt, "looks.c", IsColoured); };
  ExpectState([&] { return coloured() > 0 && dark() == 0; }, "two keywords in colour");

  Step("show the whitespace, and hide it again");
  PickEditorMenu(kavolt, window, "Edit", "Show Whitespace");
  ExpectState([&] { return dark() > 0; }, "the spaces to be marked");
  PickEditorMenu(kavolt, window, "Edit", "Show Whitespace");
  ExpectState([&] { return dark() == 0; }, "the marks to be gone");

  Step("switch the syntax colouring off, and on again");
  PickEditorMenu(kavolt, window, "Tools", "Syntax Colouring");
  ExpectState([&] { return coloured() == 0 && dark() > 0; }, "the keywords in black");
  PickEditorMenu(kavolt, window, "Tools", "Syntax Colouring");
  ExpectState([&] { return coloured() > 0 && dark() == 0; }, "the keywords in colour again");
}

// Split divides the window into four views of the file; the bars go and come back from the View
// menu and from Customize.
TEST_F(EditorLooks, SplitTheWindowAndHideTheBarsFromTheViewMenuAndCustomize) {
  Program& kavolt = OpenInEditor("split.c", "int s;\n");
  const std::string window = "Untitled - Code Editor - [split.c]";
  // Each view has its two scroll bars.
  const auto views = [&] {
    return Expect(kavolt, {"frame", "split.c"}).FindAll({"scroll bar", ""}).size() / 2;
  };
  ASSERT_EQ(views(), 1u);
  Step("split the window, and join it again");
  PickEditorMenu(kavolt, window, "Window", "Split");
  ExpectState([&] { return views() == 4; }, "four views of split.c");
  PickEditorMenu(kavolt, window, "Window", "Split");
  ExpectState([&] { return views() == 1; }, "one view of split.c");

  Step("hide the Standard and the Edit bars, and show them again");
  // kavolt's own window has a Standard bar too.
  const auto shown = [&](const char* bar) {
    return Expect(kavolt, {"frame", window}).Find({"tool bar", bar}).has_value();
  };
  for (const char* bar : {"Standard", "Edit"}) {
    PickShadowedItem(kavolt, window, "View", bar);
    ExpectState([&] { return !shown(bar); }, std::string("the ") + bar + " bar to go");
    PickShadowedItem(kavolt, window, "View", bar);
    ExpectState([&] { return shown(bar); }, std::string("the ") + bar + " bar to come back");
  }

  Step("hide the Find bar in Customize");
  PickEditorMenu(kavolt, window, "Tools", "Customize...");
  ExpectKeyboardIn(kavolt, {"dialog", "Customize"});
  ClickOn(kavolt, {"list item", "Find"});
  ExpectGone(kavolt, {"tool bar", "Find"});
  ClickOn(kavolt, {"push button", "Close", "Customize"});
  ExpectGone(kavolt, {"dialog", "Customize"});
  EXPECT_TRUE(shown("Standard"));
}

}  // namespace
}  // namespace kavolt::journey
