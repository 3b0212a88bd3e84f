// The fitter's other ways through, as a person takes them: its basic mode from start to Done, the
// keys alone in the session page's value boxes, the dataset page after a script binds other data,
// the parameter dialog's place after the program has started again, and its Print given up.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "journeys/support/fitter_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class FitterWays : public FitterJourney {};

TEST_F(FitterWays, TheBasicModeFitsAPeakFromItsOwnButtons) {
  Program& kavolt = OpenFitter("Sele", "Select Function", kGaussStart);
  Step("switch to basic mode and start fitting");
  ClickOn(kavolt, {"push button", "Basic Mode"});
  ClickOn(kavolt, {"push button", "Start Fitting..."});
  ExpectPage(kavolt, "Fitting Session");
  Step("iterate once and read the reduced chi-square");
  const Accessible chiSquare = Expect(kavolt, {"text", "reduced chi^2"});
  const std::string before = chiSquare.Text();
  ClickOn(kavolt, {"push button", "1 Iter."});
  std::string after;
  ExpectState(
      [&] {
        after = chiSquare.Text();
        return !after.empty() && after != before;
      },
      "the reduced chi-square of the run");
  // The box shows the number with the digits of its format; the script's text may have one more.
  EXPECT_NEAR(std::stod(Evaluate(kavolt, "zave.chisqr")), std::stod(after),
              std::abs(std::stod(after)) * 1e-14);
  Step("end the fit with Done");
  ClickOn(kavolt, {"push button", "Done"});
  ExpectPageGone(kavolt, "Fitting Session");
  EXPECT_EQ(Evaluate(kavolt, "zave.niter > 0"), "1");
}

// By the keys alone: a value typed and Enter pressed is in use and the keys stay in its box; Tab
// goes on to the next box, and what is typed there is taken as that box is left.
TEST_F(FitterWays, EnterInAValueBoxTakesItAndKeepsTheKeysThere) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session", kGaussStart);
  const Accessible centre = Expect(kavolt, {"text", "xc Value"});
  const Accessible width = Expect(kavolt, {"text", "w Value"});
  Step("type the centre and press Enter");
  TypeInto(kavolt, {"text", "xc Value"}, "4.75");
  You().Key("Return");
  EXPECT_EQ(Evaluate(kavolt, "zave.p2"), "4.75");
  EXPECT_EQ(Evaluate(kavolt, "zave.niter"), "0");  // Enter ran nothing
  Step("come back to the box by the keys and go on with Tab");
  FocusOn(kavolt, {"text", "xc Value"});
  You().Key("Tab");
  ExpectState([&] { return !centre.Focused(); }, "the keys to leave the centre's box");
  Step("type a width in the box after it, in its column");
  FocusOn(kavolt, {"text", "w Value"});
  You().Key("ctrl+a");
  You().Type("2.5");
  You().Key("Return");
  ExpectState([&] { return width.Focused(); }, "the keys to stay in the width's box");
  EXPECT_EQ(Evaluate(kavolt, "zave.p3"), "2.5");
}

// Data bound again, by a script while the page is closed and then on the page itself: the page
// shows what is bound each time, and the fit runs on it.
TEST_F(FitterWays, TheDatasetPageShowsTheDataBoundAgain) {
  Program& kavolt = OpenFitter("Data", "Select Dataset", kGaussStart);
  Expect(kavolt, {"list item", "y, Dep, S_B, (1...20)"});
  Step("close the fitter, bind other data in a script and open the page again");
  Type(kavolt,
       "zave.control(Clos); newsheet T P Q; for (i=1; i<=10; i+=1) { T_P[i] = i; T_Q[i] = 2*i }; "
       "zave.y1$ = T_Q; zave.x1$ = T_P; zave.control(Data)\n");
  ExpectPage(kavolt, "Select Dataset");
  Expect(kavolt, {"list item", "y, Dep, T_Q, (1...10)"});
  ExpectGone(kavolt, {"list item", "y, Dep, S_B, (1...20)"});
  Step("bind the peak again on the page");
  ClickOn(kavolt, {"list item", "y, Dep, T_Q, (1...10)"});
  ClickOn(kavolt, {"list item", "S_B"});
  ClickOn(kavolt, {"push button", "Assign"});
  // Its x is still the other data's, whose rows the fit shares.
  Expect(kavolt, {"list item", "y, Dep, S_B, (1...10)"});
  Step("bind the peak's x too");
  ClickOn(kavolt, {"list item", "---->x, Indep, T_P, (1...10)"});
  ClickOn(kavolt, {"list item", "S_A"});
  ClickOn(kavolt, {"push button", "Assign"});
  Expect(kavolt, {"list item", "---->x, Indep, S_A, (1...20)"});
  EXPECT_EQ(Evaluate(kavolt, "zave.y1$"), "S_B");
  EXPECT_EQ(Evaluate(kavolt, "zave.x1$"), "S_A");
}

// The parameter dialog keeps its place in the settings on OK, and a new start of the program opens
// it there again.
TEST_F(FitterWays, TheParameterDialogOpensWhereItWasAfterARestart) {
  const std::filesystem::path settings = UserFolder() / "zave.ini";
  constexpr char kPlace[] = "60 70 560 470";
  {
    Program& kavolt = StartKavolt();
    Step("open the parameter dialog and keep its place with OK");
    Type(kavolt, std::string(kGaussData));
    Type(kavolt, std::string(kGaussStart) + "zave.parameters()\n");
    Expect(kavolt, {"dialog", "Parameter"});
    ClickOn(kavolt, {"push button", "OK", "Parameter"});
    ExpectGone(kavolt, {"dialog", "Parameter"});
    ExpectState(
        [&] {
          return std::filesystem::exists(settings) &&
                 test::ReadFile(settings).find("ParamDlg=") != std::string::npos;
        },
        "the dialog's place in " + settings.string());
    Step("quit");
    PickMenu(kavolt, {"File", "Exit"});
    ClickOn(kavolt, {"push button", "Yes"});  // the data of the windows need not be kept
    ExpectState([&] { return kavolt.Itself().WaitForExit(kPatience) == 0; }, "kavolt to end");
  }
  Step("put a place of the person's own into the settings");
  std::string ini = test::ReadFile(settings);
  const std::size_t key = ini.find("ParamDlg=");
  ini.replace(key, ini.find('\n', key) - key, std::string("ParamDlg=") + kPlace);
  test::WriteFile(settings, ini);
  Program& kavolt = StartKavolt();
  Step("open the dialog after the new start");
  Type(kavolt, std::string(kGaussData));
  Type(kavolt, std::string(kGaussStart) + "zave.parameters()\n");
  const Accessible dialog = Expect(kavolt, {"dialog", "Parameter"});
  ExpectState(
      [&] {
        const std::optional<Box> place = dialog.Place();
        return place && place->x == 60 && place->y == 70 && place->width == 500 &&
               place->height == 400;
      },
      std::string("the dialog at ") + kPlace);
}

// Print, and a change of mind: Escape in the print dialog prints nothing and leaves the keys with
// the parameter dialog, which stays open.
TEST_F(FitterWays, PrintGivenUpInItsDialogPrintsNothing) {
  Program& kavolt = StartKavolt();
  Step("open the parameter dialog and ask to print its list");
  Type(kavolt, std::string(kGaussData));
  Type(kavolt, std::string(kGaussStart) + "zave.parameters()\n");
  Expect(kavolt, {"table cell", "xc"});
  ClickOn(kavolt, {"push button", "Print", "Parameter"});
  Expect(kavolt, {"dialog", "Print"});
  const std::filesystem::path pdf = Folder() / "given-up.pdf";
  TypeInto(kavolt, {"text", "Output file:"}, pdf.string());
  // The field completes a path as it is typed: a person gives up once the whole name stands there
  // and no list of completions hangs below it, which Escape would close first.
  ExpectState(
      [&] {
        return Expect(kavolt, {"text", "Output file:"}).Text() == pdf.string();
      },
      "the output file's field to hold the name typed");
  ExpectGone(kavolt, {"list", ""});
  ExpectKeyboardIn(kavolt, {"dialog", "Print"});
  Step("give up with Escape");
  You().Key("Escape");
  ExpectGone(kavolt, {"dialog", "Print"});
  ExpectKeyboardIn(kavolt, {"dialog", "Parameter"});
  EXPECT_FALSE(std::filesystem::exists(pdf));
  Expect(kavolt, {"table cell", "xc"});
}

}  // namespace
}  // namespace kavolt::journey
