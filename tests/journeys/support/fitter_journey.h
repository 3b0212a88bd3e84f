// What the journeys through the fitter's window share: the fitter opened on a Gauss peak, and the
// page that shows, found by its name. The window's title is no sign of the page: it names the
// tool-bar button under the pointer, wherever the last click or the font of the desktop left it.
#pragma once

#include <string>
#include <string_view>

#include "journeys/support/journey.h"

namespace kavolt::journey {

class FitterJourney : public Journey {
 protected:
  // Types statements into kavolt's command window.
  void Type(const Program& kavolt, std::string_view statements);
  // kavolt with data for a Gauss peak at 5 bound to the fitter, `statements` run, and the fitter
  // open on `page` (a name of `zave.control`), which shows `title`.
  Program& OpenFitter(const std::string& page, const std::string& title,
                      std::string_view statements = "");
  // The same over data of the journey's own: `statements` make and bind them.
  Program& OpenFitterAfter(std::string_view statements, const std::string& page,
                           const std::string& title);
  // The page of that title, once it shows; and once it has gone.
  Accessible ExpectPage(const Program& kavolt, const std::string& title);
  void ExpectPageGone(const Program& kavolt, const std::string& title);
  // Clicks the Fixed box in the row of `parameter` of the parameter dialog, once the row and the
  // column are on the screen; returns where the row's name was then.
  Box ClickFixedBox(const Program& kavolt, const std::string& parameter);
};

// Data for a Gauss peak at 5, bound to the fitter: a statement line for the command window.
inline constexpr char kGaussData[] =
    "newsheet S A B; for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = 10*exp(-((i/2-5)/1.5)^2/2) "
    "}; zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A\n";

// Parameters started near the peak's, but not on it.
inline constexpr char kGaussStart[] = "zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30; ";

}  // namespace kavolt::journey
