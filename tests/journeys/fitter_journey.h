// A journey in the fitter's window, opened from the command window over data that statements make.
#pragma once

#include <string>
#include <string_view>

#include "journeys/support/journey.h"

namespace kavolt::journey {

class FitterJourney : public Journey {
 protected:
  // kavolt with the fitter open on `page`, after `statements`, and with the full menu.
  Program& OpenFitterAfter(std::string_view statements, const std::string& page,
                           const std::string& title) {
    Program& kavolt = StartKavolt();
    Step("make the data and open the fitter");
    Type(kavolt, std::string(statements) + "; zave.control(" + page + ")\n");
    Expect(kavolt, {"frame", "NonLinear Curve Fitting:  " + title});
    PickMenu(kavolt, {"More.."});  // the window opens with the short menu
    return kavolt;
  }

  // Types statements into the command window.
  void Type(const Program& kavolt, std::string_view statements) {
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(statements);
  }
};

}  // namespace kavolt::journey
