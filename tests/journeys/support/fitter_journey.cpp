#include "journeys/support/fitter_journey.h"

namespace kavolt::journey {
namespace {

// A page is a pane of the window, named by its title.
constexpr char kPageRole[] = "filler";

}  // namespace

void FitterJourney::Type(const Program& kavolt, std::string_view statements) {
  FocusOn(kavolt, {"text", "Statement"});
  You().Type(statements);
}

Program& FitterJourney::OpenFitter(const std::string& page, const std::string& title,
                                   std::string_view statements) {
  Program& kavolt = StartKavolt();
  Step("make the data and open the fitter");
  Type(kavolt, kGaussData);
  Type(kavolt, std::string(statements) + "zave.control(" + page + ")\n");
  ExpectPage(kavolt, title);
  return kavolt;
}

Accessible FitterJourney::ExpectPage(const Program& kavolt, const std::string& title) {
  return Expect(kavolt, {kPageRole, title});
}

void FitterJourney::ExpectPageGone(const Program& kavolt, const std::string& title) {
  ExpectGone(kavolt, {kPageRole, title});
}

}  // namespace kavolt::journey
