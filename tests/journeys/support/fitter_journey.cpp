#include "journeys/support/fitter_journey.h"

#include <optional>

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
  return OpenFitterAfter(std::string(kGaussData) + std::string(statements), page, title);
}

Program& FitterJourney::OpenFitterAfter(std::string_view statements, const std::string& page,
                                        const std::string& title) {
  Program& kavolt = StartKavolt();
  Step("make the data and open the fitter");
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

Box FitterJourney::ClickFixedBox(const Program& kavolt, const std::string& parameter) {
  const Accessible name = Expect(kavolt, {"table cell", parameter});
  const Accessible fixed = Expect(kavolt, {"table column header", "Fixed"});
  std::optional<Box> row, column;
  ExpectState(
      [&] {
        row = name.Place();
        column = fixed.Place();
        return row.has_value() && column.has_value();
      },
      "the row of " + parameter + " and the Fixed column on the screen");
  You().Click(column->CentreX(), row->CentreY());
  return *row;
}

}  // namespace kavolt::journey
