// The keyboard's focus as a person sees it: a control that takes the keys by a click, before any
// Tab, shows a ring that stands out from the window at 3:1 or more.
#include <algorithm>
#include <cmath>

#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

double Luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// A blue of the ring, which neither the text nor the grey frames of the controls are.
bool IsRing(std::uint32_t rgb) {
  const int red = static_cast<int>((rgb >> 16) & 0xFF);
  const int blue = static_cast<int>(rgb & 0xFF);
  return blue > red + 40;
}

using WizardFocus = Journey;

TEST_F(WizardFocus, AClickedRadioButtonShowsAPlainRingFromTheStart) {
  Program& wizard = Start("kavolt-wizard");
  Expect(wizard, {"dialog", ""});
  Step("go to the project type, and click a type");
  ClickOn(wizard, {"push button", "Next >"});
  ClickOn(wizard, {"radio button", "A tabbed dialog"});
  const Accessible radio = Expect(wizard, {"radio button", "A tabbed dialog"});
  ExpectState([&] { return radio.Focused(); }, "the radio button to have the keys");

  Step("look for the ring round it");
  const Box place = *radio.Place();
  const std::uint32_t ground = Screen().ColourAt(place.x + place.width + 8, place.CentreY());
  ExpectState(
      [&] {
        for (int y = place.y; y < place.y + place.height; ++y) {
          for (int x = place.x; x < place.x + place.width; ++x) {
            const std::uint32_t colour = Screen().ColourAt(x, y);
            if (IsRing(colour) && Contrast(colour, ground) >= 3.0) return true;
          }
        }
        return false;
      },
      "a ring of 3:1 or more round the focused radio button");
}

}  // namespace
}  // namespace kavolt::journey
