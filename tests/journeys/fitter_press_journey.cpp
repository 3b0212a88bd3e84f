// The fitter's pages run a command once per press.
#include <filesystem>

#include "journeys/support/fitter_journey.h"

namespace kavolt::journey {
namespace {

class FitterPress : public FitterJourney {
 protected:
  Program& OpenFitter() {
    Program& kavolt = StartKavolt();
    Step("open the fitter");
    FocusOn(kavolt, {"text", "Statement"});
    You().Type("zave.control()\n");
    ExpectPage(kavolt, "Select Function");
    PickMenu(kavolt, {"More.."});  // the full menu and tool bar
    return kavolt;
  }
};

TEST_F(FitterPress, SaveAsOfANewFunctionAsksOnceAndSaves) {
  Program& kavolt = OpenFitter();
  Step("define a new function");
  ClickOn(kavolt, {"check box", "Define a new fitting function."});
  ExpectPage(kavolt, "Define New Function");
  TypeInto(kavolt, {"text", "Name"}, "Slope");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x");
  Step("save it as a file");
  ClickOn(kavolt, {"push button", "Save As"});
  Accessible chooser = ExpectKeyboardIn(kavolt, {"dialog", ""});
  EXPECT_EQ(kavolt.Application()->FindAll({"dialog", ""}).size(), 1u);
  const std::filesystem::path file = Folder() / "slope.fdf";
  You().Key("ctrl+a");
  You().Type(file.string() + "\n");
  ExpectGone(kavolt, {"dialog", ""});
  ExpectState([&] { return std::filesystem::exists(file); }, file.string() + " to be saved");
  Step("go on working");
  ClickOn(kavolt, {"check box", "Select a fitting function or change a function category."});
  ExpectPage(kavolt, "Select Function");
  EXPECT_TRUE(kavolt.Itself().Running());
}

}  // namespace
}  // namespace kavolt::journey
