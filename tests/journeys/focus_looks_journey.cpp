// The keyboard's focus and the selection as a person sees them on the screen: the control that has
// the keys is the only one marked in the focus's colour, and selected text reads plainly.
#include <algorithm>
#include <cmath>
#include <map>

#include "journeys/support/editor_journey.h"

namespace kavolt::journey {
namespace {

// The contrast of two colours 0xRRGGBB as the accessibility guidelines count it.
double Contrast(std::uint32_t a, std::uint32_t b) {
  const auto luminance = [](std::uint32_t colour) {
    const auto channel = [](std::uint32_t value) {
      const double c = value / 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((colour >> 16) & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
           0.0722 * channel(colour & 0xFF);
  };
  const double first = luminance(a) + 0.05, second = luminance(b) + 0.05;
  return std::max(first, second) / std::min(first, second);
}

// A colour of the focus's and the selection's family: plainly blue, not a grey of a frame.
bool IsBlue(std::uint32_t colour) {
  const int red = (colour >> 16) & 0xFF, blue = colour & 0xFF;
  return blue - red > 60;
}

// The colours along the edges of a control, two pixels deep.
std::vector<std::uint32_t> EdgeColours(const Desktop& screen, const Box& place) {
  std::vector<std::uint32_t> colours;
  for (int depth = 0; depth < 2; ++depth) {
    for (int x = place.x; x < place.x + place.width; ++x) {
      colours.push_back(screen.ColourAt(x, place.y + depth));
      colours.push_back(screen.ColourAt(x, place.y + place.height - 1 - depth));
    }
    for (int y = place.y; y < place.y + place.height; ++y) {
      colours.push_back(screen.ColourAt(place.x + depth, y));
      colours.push_back(screen.ColourAt(place.x + place.width - 1 - depth, y));
    }
  }
  return colours;
}

// The blue that most points of an area have: a selection's ground.
std::optional<std::uint32_t> CommonestBlue(const std::vector<std::uint32_t>& colours) {
  std::map<std::uint32_t, int> counts;
  for (const std::uint32_t colour : colours)
    if (IsBlue(colour)) ++counts[colour];
  if (counts.empty()) return std::nullopt;
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

using FocusLooks = EditorJourneyBase;

// In the Replace dialog the keys are in Find what, with the word at the caret selected, while Find
// Next is the button that Enter presses: the field shows the focus, the button only that it is
// the default, and the selected word reads at 4.5:1 at least.
TEST_F(FocusLooks, TheDefaultButtonIsNoSecondFocusAndSelectedTextReadsPlainly) {
  Program& kavolt = OpenInEditor("looks.c", "alpha beta\n");
  PickEditorMenu(kavolt, EditorTitle(kavolt), "Edit", "Replace...");
  ExpectKeyboardIn(kavolt, {"dialog", "Replace"});
  const Accessible field = Expect(kavolt, {"text", "Find what", "Replace"});
  ExpectState([&] { return field.Focused(); }, "Find what to have the keys");
  const Box fieldPlace = PlaceInSight(kavolt, field, "Find what");
  // The field is the typing part of a combo box, which wears the frame.
  const Box framePlace = PlaceInSight(kavolt, field.Parent().value(), "Find what's box");
  const Box button =
      PlaceInSight(kavolt, Expect(kavolt, {"push button", "Find Next"}), "Find Next");
  Picture(kavolt, {"dialog", "Replace"}, "replace-focus-and-default");

  Step("the field that has the keys is framed in the focus's blue");
  std::vector<std::uint32_t> edges;
  ExpectState(
      [&] {
        edges = EdgeColours(Screen(), framePlace);
        return std::any_of(edges.begin(), edges.end(), IsBlue);
      },
      "Find what to show the focus");

  Step("the default button shows no blue");
  const std::vector<std::uint32_t> buttonEdges = EdgeColours(Screen(), button);
  const auto blue = std::find_if(buttonEdges.begin(), buttonEdges.end(), IsBlue);
  EXPECT_EQ(blue, buttonEdges.end()) << "Find Next's frame has 0x" << std::hex << *blue;

  Step("the selected word is white on a ground that it stands out from at 4.5:1");
  const std::optional<std::uint32_t> ground = CommonestBlue(Screen().ColoursIn(fieldPlace));
  ASSERT_TRUE(ground.has_value()) << "no selection shows in Find what";
  EXPECT_GE(Contrast(*ground, 0xFFFFFF), 4.5) << "the selection is 0x" << std::hex << *ground;
}

}  // namespace
}  // namespace kavolt::journey
