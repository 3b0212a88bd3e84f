// The fitter's windows as a scientist uses them: what a run that cannot start says, where the
// window opens again, what a saved function keeps and what an open page shows after a script.
#include <filesystem>
#include <optional>
#include <utility>

#include "journeys/support/fitter_journey.h"
#include "journeys/support/waiting.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

// A list answers a click late, once no second click can make it a double click (400 ms by
// default), so the names are watched for longer than that.
constexpr std::chrono::milliseconds kLongerThanADoubleClick = 2s;

class FitterWindows : public FitterJourney {
 protected:
  // kavolt with the parameter dialog open on a Gauss peak, its parameters started near the data's.
  Program& OpenParameterDialog() {
    Program& kavolt = StartKavolt();
    Step("open the parameter dialog of a Gauss peak");
    Type(kavolt, kGaussData);
    Type(kavolt, std::string(kGaussStart) + "zave.parameters()\n");
    return kavolt;
  }
};

TEST_F(FitterWindows, ARunWithMissingParametersSaysWhy) {
  const Query why{"label",
                  "Error! Parameter(s) y0, xc, w, A is(are) not properly initialized. Check "
                  "their values."};
  Program& kavolt = OpenFitter("Fit", "Fitting Session");
  Step("iterate once with no parameter given a value");
  ClickOn(kavolt, {"push button", "1 Iter."});
  Step("read why the run did not start");
  Expect(kavolt, why);
  You().Key("Return");
  ExpectGone(kavolt, why);
  Step("have the keys back in the fitter");
  ExpectKeyboardIn(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});
  EXPECT_EQ(Evaluate(kavolt, "zave.err"), "28051");
}

// Done ends the session, draws the fit into a worksheet of its own and closes the fitter; the keys
// go back to the command line that opened it, and what is typed there runs.
TEST_F(FitterWindows, AfterDoneTheKeysGoBackToTheCommandLine) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session", kGaussStart);
  ClickOn(kavolt, {"push button", "1 Iter."});
  ClickOn(kavolt, {"push button", "Done"});
  ExpectPageGone(kavolt, "Fitting Session");
  Step("have the keys in the command line");
  const Accessible statement = Expect(kavolt, {"text", "Statement"});
  ExpectState([&] { return statement.Focused(); }, "the Statement line to have the keyboard");
  You().Type("typedAfterDone = 17\n");
  EXPECT_EQ(Evaluate(kavolt, "typedAfterDone"), "17");
}

TEST_F(FitterWindows, ANewSessionStartsANewLogAtOne) {
  const std::string start = "zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30\n";
  Program& kavolt = StartKavolt();
  Step("fit a Gauss peak twice");
  Type(kavolt, kGaussData);
  Type(kavolt, start);
  Type(kavolt, "zave.control()\n");
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "Chi-Sqr"});
  ClickOn(kavolt, {"push button", "Chi-Sqr"});
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return log.Text().find("(2)") != std::string::npos; }, "a second run");
  Step("go to the datasets, take another function and come back");
  PickMenu(kavolt, {"More.."});  // the window opens with the short menu
  ClickOn(kavolt, {"check box", "Select the datasets to fit."});
  ExpectPage(kavolt, "Select Dataset");
  Type(kavolt, "zave.func$ = Lorentz; " + start);
  ClickOn(kavolt, {"check box", "Start or continue the fitting session."});
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "Chi-Sqr"});
  const Accessible fresh = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return fresh.Text().find("(1)") != std::string::npos; }, "a first run");
  EXPECT_EQ(fresh.Text().find("(3)"), std::string::npos) << fresh.Text();
}

// A long log drops its head by characters, up to the first place past 512 with four line feeds
// before it: the log then starts inside a line, not at a run's heading or its result.
TEST_F(FitterWindows, ALongLogDropsItsHeadByCharacters) {
  Program& kavolt = StartKavolt();
  Step("fit a Gauss peak's chi-square until the log grows long");
  Type(kavolt, kGaussData);
  Type(kavolt, "zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30\n");
  Type(kavolt, "zave.control()\n");
  ExpectPage(kavolt, "Fitting Session");
  constexpr int kRuns = 34;  // about 110 characters each: the log passes 3,584 once
  for (int run = 1; run <= kRuns; ++run) ClickOn(kavolt, {"push button", "Chi-Sqr"});
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  const std::string last = "(" + std::to_string(kRuns) + ")";
  ExpectState([&] { return log.Text().find(last) != std::string::npos; }, "the last run logged");
  const std::string text = log.Text();
  EXPECT_EQ(text.find("Press 'Esc'"), std::string::npos) << text;
  EXPECT_FALSE(text.starts_with("(") || text.starts_with("Reduced")) << text.substr(0, 120);
}

TEST_F(FitterWindows, ARefusedPointCountGoesBackToTheCountInUse) {
  Program& kavolt = OpenFitter("Simu", "Simulate Curves", kGaussStart);
  const Accessible points = Expect(kavolt, {"text", "x Points"});
  const std::string inUse = points.Text();
  Step("type a count that is too large and make the curve");
  TypeInto(kavolt, {"text", "x Points"}, "1e12");
  ClickOn(kavolt, {"push button", "Create Curve"});
  ExpectState([&] { return points.Text() == inUse; }, "the box to show " + inUse + " again");
  EXPECT_EQ(Evaluate(kavolt, "size(Gauss_B)"), inUse);
}

TEST_F(FitterWindows, SimulatedCurvesTakeAUniformRangeOrTheDatasX) {
  const std::string peak = "30/(2*sqrt(pi/2))";  // the height of the peak at its centre, 4
  Program& kavolt = OpenFitter("Simu", "Simulate Curves", kGaussStart);
  const Accessible name = Expect(kavolt, {"text", "Func Dataset Name"});
  EXPECT_EQ(name.Text(), "Gauss_B");
  Step("make a curve over a range of x of my own");
  ClickOn(kavolt, {"radio button", "Uniform X"});
  TypeInto(kavolt, {"text", "x Begin"}, "0");
  TypeInto(kavolt, {"text", "x End"}, "8");
  TypeInto(kavolt, {"text", "x Points"}, "5");
  ClickOn(kavolt, {"push button", "Create Curve"});
  ExpectState([&] { return name.Text() == "Gauss_C"; }, "the next free name");
  EXPECT_EQ(Evaluate(kavolt, "size(Gauss_B)"), "5");
  // Five points from 0 to 8 put the third at the centre.
  EXPECT_EQ(Evaluate(kavolt, "abs(Gauss_B[3] - " + peak + ") < 1e-9"), "1");
  Step("bring the fitter up again over the curve's new worksheet, and make one at the data's x");
  ClickOn(kavolt, {"label", "Simulate curves with the current parameter values."});
  ClickOn(kavolt, {"radio button", "Same X as Fitting Data"});
  ClickOn(kavolt, {"push button", "Create Curve"});
  // The curve goes beside the data, in a column of the data's worksheet.
  ExpectState([&] { return Evaluate(kavolt, "size(S_B1)") == "20"; }, "a curve beside the data");
  EXPECT_EQ(Evaluate(kavolt, "abs(S_B1[8] - " + peak + ") < 1e-9"), "1");  // S_A[8] is 4
}

// The fitter's window belongs to the application's: a click there, or a statement typed in the
// command window, leaves it above, so that the next click meant for it lands on it.
TEST_F(FitterWindows, TheFitterStaysAboveTheApplicationsWindow) {
  Program& kavolt = OpenFitter("Simu", "Simulate Curves", kGaussStart);
  const Accessible create = Expect(kavolt, {"push button", "Create Curve"});
  PlaceInSight(kavolt, create, "the fitter's button");
  Step("click the application's window and type a statement there");
  RaiseKavolt(kavolt);
  EXPECT_EQ(Evaluate(kavolt, "exist(Gauss_B)"), "0");
  Step("make the curve with the next click");
  ClickOn(kavolt, {"push button", "Create Curve"});
  ExpectState([&] { return Evaluate(kavolt, "exist(Gauss_B)") != "0"; }, "the curve made");
}

TEST_F(FitterWindows, TheParameterDialogStaysAboveTheApplicationsWindow) {
  Program& kavolt = OpenParameterDialog();
  Expect(kavolt, {"table cell", "xc"});
  Step("click the application's window and type a statement there");
  RaiseKavolt(kavolt);
  Type(kavolt, "zave.p4 = 31.5\n");
  Step("show the new value with the next click");
  ClickOn(kavolt, {"push button", "Refresh"});
  Expect(kavolt, {"table cell", "31.5"});
}

TEST_F(FitterWindows, TheWindowOpensAgainWhereItWasClosed) {
  Program& kavolt = OpenFitter("Sele", "Select Function");
  const Query window{"frame", "NonLinear Curve Fitting:  Select Function"};
  // The window is followed by its first menu, whose place the bus gives the same way whether or
  // not the window manager has framed the window yet; the title bar lies just above it.
  const Query menu{"menu item", "Control", window.name};
  const auto placeOfMenu = [&] { return Expect(kavolt, menu).Place(); };
  const std::optional<Box> before = PlaceInSight(kavolt, Expect(kavolt, menu), "the window");
  Step("move the window by its title bar");
  constexpr int kTitleBar = -8;
  // In small steps, as a hand moves, so that the window manager follows; towards the middle of
  // the screen, whose edges hold a window that is pushed against them.
  const int x = before->x + before->width;
  const int y = before->y + kTitleBar;
  const int right = x < Screen().Size().width / 2 ? 1 : -1;
  const int down = y < Screen().Size().height / 2 ? 1 : -1;
  You().MoveTo(x, y);
  You().Press();
  // The window manager takes the window once the pointer leaves the press by a few points, and
  // shows so by its pointer; the hand goes on only then, or the window would stay behind.
  const unsigned long resting = You().PointerShape();
  You().MoveTo(x + right * 9, y + down * 6);
  ExpectState([&] { return You().PointerShape() != resting; },
              "the window manager to take the window");
  for (int step = 2; step <= 10; ++step) You().MoveTo(x + right * 9 * step, y + down * 6 * step);
  You().Release();
  // The program learns where the window manager put it once the drag ends; it has moved once two
  // looks find it at the same new place.
  std::optional<Box> moved, last;
  ExpectState(
      [&] {
        last = std::exchange(moved, placeOfMenu());
        return moved.has_value() && moved->x != before->x && last.has_value() &&
               last->x == moved->x && last->y == moved->y;
      },
      "the window to move");
  Step("close it and open it again");
  Type(kavolt, "zave.control(Clos)\n");
  ExpectGone(kavolt, window);
  Type(kavolt, "zave.control(Sele)\n");
  std::optional<Box> place;
  ExpectState(
      [&] {
        place = placeOfMenu();
        return place.has_value() && place->x == moved->x && place->y == moved->y;
      },
      "the window where it was closed");
}

TEST_F(FitterWindows, ANewFunctionOfThreeParametersKeepsTheirNamesAndValues) {
  Program& kavolt = StartKavolt();
  Step("define a new function");
  Type(kavolt, "zave.control(New)\n");
  ExpectPage(kavolt, "Define New Function");
  ClickOn(kavolt, {"combo box", "1"});  // the number of parameters
  Expect(kavolt, {"list item", "3"});
  You().Type("3\n");
  Expect(kavolt, {"combo box", "3"});
  TypeInto(kavolt, {"text", "Definition"}, "y = P1 + P2*x + P3*x^2");
  Step("save it");
  ClickOn(kavolt, {"push button", "Save"});
  const std::filesystem::path file = UserFolder() / "FitFunc" / "user1.fdf";
  std::string saved;
  ExpectState(
      [&] {
        if (!std::filesystem::exists(file)) return false;
        saved = test::ReadFile(file);
        return saved.find("[FORMULA]") != std::string::npos;
      },
      file.string() + " to be saved");
  EXPECT_NE(saved.find("Number Of Parameters=3\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Names=P1,P2,P3\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Initial Values=--(V),--(V),--(V)\r\n"), std::string::npos) << saved;
}

TEST_F(FitterWindows, AnOpenPageFollowsAScriptsRebinding) {
  Program& kavolt = OpenFitter("Data", "Select Dataset");
  Expect(kavolt, {"list item", "y, Dep, S_B, (1...20)"});
  Step("bind other data in a script");
  Type(kavolt, "newsheet T P Q; for (i=1; i<=8; i+=1) { T_P[i] = i; T_Q[i] = 2*i }\n");
  Type(kavolt, "zave.y1$ = T_Q\n");
  Expect(kavolt, {"list item", "y, Dep, T_Q, (1...8)"});
}

// A new dependent dataset longer than the x in use is fitted over the rows that both have, and the
// page shows those rows.
TEST_F(FitterWindows, TheDatasetPageShowsTheRowsThatAreFitted) {
  Program& kavolt = OpenFitter("Data", "Select Dataset");
  Step("bind a longer column as the dependent, the x staying S_A's 20 rows");
  Type(kavolt, "newsheet T P Q; for (i=1; i<=1000; i+=1) { T_P[i] = i; T_Q[i] = i }\n");
  Type(kavolt, "zave.y1$ = T_Q\n");
  Expect(kavolt, {"list item", "y, Dep, T_Q, (1...20)"});
}

TEST_F(FitterWindows, TheAboutBoxIsInTheMenuTheWindowOpensWith) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session");
  Step("open the About box from the Help menu");
  ClickOn(kavolt, {"menu item", "Help", "NonLinear Curve Fitting:  Fitting Session"});
  ClickOn(kavolt, {"menu item", "About ZAVE..."});
  Expect(kavolt, {"label", "Nonlinear Curve Fitter"});
  Step("close it and ask for the full menu");
  ClickOn(kavolt, {"push button", "OK"});
  ExpectGone(kavolt, {"label", "Nonlinear Curve Fitter"});
  PickMenu(kavolt, {"More.."});
  PickMenu(kavolt, {"Options", "Control"});
  ExpectPage(kavolt, "Control Parameters");
}

// A parameter fixed after a fit has no confidence limits to show, whatever the fit left it; the
// parameters that vary keep theirs.
TEST_F(FitterWindows, AParameterFixedAfterAFitShowsNoConfidenceLimits) {
  Program& kavolt = OpenParameterDialog();
  Step("fit, and fix y0");
  ClickOn(kavolt, {"push button", "200 Iter.", "Parameter"});
  const Accessible dialog = Expect(kavolt, {"dialog", "Parameter"});
  ClickFixedBox(kavolt, "y0");
  ClickOn(kavolt, {"push button", "Refresh", "Parameter"});
  Step("widen the dialog to read the limits' columns");
  // Once the dialog stands still in sight; a double click on its title bar maximises it.
  PlaceInSight(kavolt, Expect(kavolt, {"push button", "Refresh", "Parameter"}), "the dialog");
  const std::optional<Box> place = dialog.Place();
  ASSERT_TRUE(place.has_value());
  constexpr int kTitleBar = -8;
  You().DoubleClick(place->CentreX(), place->y + kTitleBar);
  ExpectState(
      [&] {
        const std::optional<Box> wide = dialog.Place();
        return wide && wide->width > place->width;
      },
      "the dialog to widen");
  Expect(kavolt, {"table column header", "UConf. Limit"});
  // The cells of a row follow its name in the order of the columns: Value, Error, Fixed, Lower
  // and Upper Bound, Dependency, then the two limits.
  constexpr std::size_t kLowerLimit = 7, kUpperLimit = 8;
  const auto limitsOf = [&](const std::string& parameter) {
    const std::vector<Accessible> cells = dialog.FindAll({"table cell", ""});
    for (std::size_t i = 0; i + kUpperLimit < cells.size(); ++i)
      if (cells[i].Name() == parameter)
        return std::pair(cells[i + kLowerLimit].Name(), cells[i + kUpperLimit].Name());
    return std::pair(std::string("?"), std::string("?"));
  };
  ExpectState([&] { return !limitsOf("xc").first.empty() && limitsOf("xc").first != "?"; },
              "the centre's limits in sight");
  EXPECT_EQ(limitsOf("y0"), std::pair(std::string(), std::string()));
}

TEST_F(FitterWindows, AClickInFixedKeepsTheParameterNamesInView) {
  Program& kavolt = OpenParameterDialog();
  const Accessible name = Expect(kavolt, {"table cell", "xc"});
  Step("fix xc with a click in its Fixed box");
  const Box before = ClickFixedBox(kavolt, "xc");
  ExpectState([&] { return Evaluate(kavolt, "zave.v2") == "0"; }, "xc to be fixed");
  Step("watch the name through the time in which a second click would make a double click");
  const bool moved = WaitUntil(
      [&] {
        const std::optional<Box> now = name.Place();
        return !now.has_value() || now->x != before.x;
      },
      kLongerThanADoubleClick);
  EXPECT_FALSE(moved) << "the Name column left its place after the click";
}

TEST_F(FitterWindows, TheParameterDialogsConstraintsHoldInItsIterationsAndItKeepsItsPlace) {
  Program& kavolt = OpenParameterDialog();
  Expect(kavolt, {"table cell", "xc"});
  Step("hold the centre away from the data's with a linear constraint");
  ClickOn(kavolt, {"push button", "Constraints..."});
  Expect(kavolt, {"label", "Ctrl-Enter for new line"});
  TypeInto(kavolt, {"text", "General Linear Constraints"}, "xc = 6");
  Tick(kavolt, {"check box", "Enable"});
  ClickOn(kavolt, {"push button", "OK", "Set General Linear Constraints"});
  ExpectGone(kavolt, {"label", "Ctrl-Enter for new line"});
  Step("iterate from the dialog");
  ClickOn(kavolt, {"push button", "200 Iter."});
  ExpectState([&] { return Evaluate(kavolt, "abs(zave.p2 - 6) < 1e-6") == "1"; },
              "xc to be held at 6");
  Step("a value that a script sets shows on Refresh");
  Type(kavolt, "zave.p4 = 31.5; zave.parameters()\n");  // the dialog comes up again as it was
  ClickOn(kavolt, {"push button", "Refresh"});
  Expect(kavolt, {"table cell", "31.5"});
  Step("close the dialog; its place is kept");
  ClickOn(kavolt, {"push button", "OK", "Parameter"});
  ExpectGone(kavolt, {"table cell", "xc"});
  const std::filesystem::path settings = UserFolder() / "zave.ini";
  ExpectState(
      [&] {
        return std::filesystem::exists(settings) &&
               test::ReadFile(settings).find("ParamDlg=") != std::string::npos;
      },
      "the dialog's place in " + settings.string());
}

TEST_F(FitterWindows, DoneDrawsTheFitOfEveryDataset) {
  Program& kavolt = StartKavolt();
  Step("fit two peaks together from the window");
  Type(kavolt,
       "newsheet S A B C; for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = "
       "10*exp(-((i/2-5)/1.5)^2/2); S_C[i] = 6*exp(-((i/2-4)/1.5)^2/2) }; wks.c1 = 2; wks.c2 = 3; "
       "worksheet -p\n");
  Expect(kavolt, {"", "Graph1 picture"});
  Type(kavolt,
       "zave.func$ = Gauss; zave.numfitsets = 2; zave.y1$ = S_B; zave.x1$ = S_A; zave.y2$ = S_C; "
       "zave.x2$ = S_A; zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30; zave.p5 = 0; "
       "zave.p6 = 4; zave.p7 = 2; zave.p8 = 20; zave.control(Fit)\n");
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "1 Iter."});
  ClickOn(kavolt, {"push button", "Done"});
  ExpectPageGone(kavolt, "Fitting Session");
  Step("count the graph's plots");
  Type(kavolt, "win -a Graph1; layer -c\n");
  EXPECT_EQ(Evaluate(kavolt, "count"), "4");
}

}  // namespace
}  // namespace kavolt::journey
