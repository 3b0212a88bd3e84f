// The fitter's less travelled pages, walked as a scientist walks them: what is typed on a page
// holds in the fit that follows, and what is done to a category is kept in the settings.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

#include "journeys/support/fitter_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

class FitterWalk : public FitterJourney {
 protected:
  // kavolt with the fitter open on `page` for a Gauss peak at 5, its parameters started near
  // their values, and the full menu.
  Program& OpenFitter(const std::string& page = "Fit",
                      const std::string& title = "Fitting Session") {
    Program& kavolt = FitterJourney::OpenFitter(page, title, kGaussStart);
    PickMenu(kavolt, {"More.."});  // the window opens with the short menu
    return kavolt;
  }
};

TEST_F(FitterWalk, AReplicaChosenOnItsPageAddsAPeaksParameters) {
  Program& kavolt = OpenFitter();
  Step("ask for one replica of the peak");
  PickMenu(kavolt, {"Options", "Replicas"});
  ExpectPage(kavolt, "Replicas");
  ClickOn(kavolt, {"combo box", "0"});  // the number of replicas
  Expect(kavolt, {"list item", "1"});
  You().Type("1\n");
  Expect(kavolt, {"combo box", "1"});
  Step("go to the fit");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  // The baseline is shared; the centre, width and area come again for the second peak.
  EXPECT_EQ(Evaluate(kavolt, "zave.npara"), "7");
  EXPECT_EQ(Evaluate(kavolt, "zave.numreplica"), "1");
}

TEST_F(FitterWalk, ScriptsTypedBeforeAndDuringFittingRunInTheFit) {
  // The menu item of the page during fitting is always grayed: a script opens it.
  Program& kavolt = OpenFitter("Para", "During Fitting");
  Step("type a script to run while the parameters change");
  TypeInto(kavolt, {"text", "Scripts executed during fitting"}, "during = 5");
  Tick(kavolt, {"check box", "Scripts executed during fitting"});
  Step("type a script to run before fitting");
  PickMenu(kavolt, {"Scripts", "Before Fit"});
  ExpectPage(kavolt, "Before Fitting");
  TypeInto(kavolt, {"text", "Scripts to Execute Before Fitting"}, "before = 3");
  Tick(kavolt, {"check box", "Enabled"});
  Step("fit");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "1 Iter."});
  ExpectState([&] { return Evaluate(kavolt, "during") == "5"; }, "the script during fitting");
  EXPECT_EQ(Evaluate(kavolt, "before"), "3");
}

TEST_F(FitterWalk, ALinearConstraintTypedOnItsPageHoldsInTheFit) {
  Program& kavolt = OpenFitter();
  Step("type a constraint that holds the peak's centre away from the data's");
  PickMenu(kavolt, {"Options", "Constraints"});
  ExpectPage(kavolt, "Parameter Constraints");
  TypeInto(kavolt, {"text", "General Linear Constraints"}, "xc = 6");
  Tick(kavolt, {"check box", "Enabled"});
  Step("fit");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "1 Iter."});
  ExpectState([&] { return Evaluate(kavolt, "abs(zave.p2 - 6) < 1e-6") == "1"; },
              "xc to be held at 6");
}

TEST_F(FitterWalk, ACategoryMadeRenamedAndDeletedIsKeptSoInTheSettings) {
  Program& kavolt = StartKavolt();
  Step("open the choice of functions with the full menu");
  Type(kavolt, "zave.control(Sele)\n");
  ExpectPage(kavolt, "Select Function");
  PickMenu(kavolt, {"More.."});
  const std::filesystem::path settings = UserFolder() / "zave.ini";
  const auto settingsHold = [&](std::string_view line) {
    return std::filesystem::exists(settings) &&
           test::ReadFile(settings).find(line) != std::string::npos;
  };
  Step("make a category");
  PickMenu(kavolt, {"Category", "New..."});
  TypeInto(kavolt, {"text", "Name"}, "Peaks");
  ClickOn(kavolt, {"push button", "OK"});
  Expect(kavolt, {"list item", "Peaks"});
  ExpectState([&] { return settingsHold("Peaks="); }, "Peaks in " + settings.string());
  Step("rename it");
  ClickOn(kavolt, {"list item", "Peaks"});
  PickMenu(kavolt, {"Category", "Rename..."});
  TypeInto(kavolt, {"text", "Name"}, "Spectra");
  ClickOn(kavolt, {"push button", "OK"});
  Expect(kavolt, {"list item", "Spectra"});
  ExpectState([&] { return settingsHold("Spectra=") && !settingsHold("Peaks="); },
              "Spectra in place of Peaks in " + settings.string());
  Step("delete it");
  ClickOn(kavolt, {"list item", "Spectra"});
  PickMenu(kavolt, {"Category", "Delete..."});
  ClickOn(kavolt, {"push button", "Yes"});
  ExpectGone(kavolt, {"list item", "Spectra"});
  ExpectState([&] { return !settingsHold("Spectra"); }, "no Spectra in " + settings.string());
}

TEST_F(FitterWalk, ANewFunctionLeftUnsavedIsOfferedAndSavedOverTheFileInItsPlace) {
  Program& kavolt = StartKavolt();
  Step("define a new function");
  Type(kavolt, "zave.control(New)\n");
  ExpectPage(kavolt, "Define New Function");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x");
  Step("put another file where it is to be saved");
  const std::filesystem::path file = UserFolder() / "FitFunc" / "user1.fdf";
  std::filesystem::create_directories(file.parent_path());
  test::WriteFile(file, "an older file\n");
  Step("go to another category without saving");
  PickMenu(kavolt, {"More.."});
  PickMenu(kavolt, {"Function", "Select"});
  ClickOn(kavolt, {"list item", "Exponential"});
  Expect(kavolt, {"list item", "user1, Newly defined function"});
  ClickOn(kavolt, {"push button", "Save All"});
  Step("save over the file that is there");
  Expect(kavolt, {"label", "You may enter a new name to avoid over writing existing file."});
  ClickOn(kavolt, {"push button", "Save"});
  std::string saved;
  ExpectState(
      [&] {
        saved = test::ReadFile(file);
        return saved.find("[FORMULA]") != std::string::npos;
      },
      file.string() + " to be saved over");
  EXPECT_NE(saved.find("y = P1*x"), std::string::npos) << saved;
}

TEST_F(FitterWalk, TheParameterListPrintsToAFileWithItsNamesAndValues) {
  Program& kavolt = StartKavolt();
  Step("open the parameter dialog of a Gauss peak");
  Type(kavolt,
       "newsheet S A B; for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = i }; zave.func$ = Gauss; "
       "zave.y1$ = S_B; zave.x1$ = S_A; zave.p1 = 0; zave.p2 = 4.25; zave.p3 = 2; zave.p4 = 30; "
       "zave.parameters()\n");
  Expect(kavolt, {"table cell", "xc"});
  // The last column's heading: Shared where the function repeats a block.
  const std::string last =
      kavolt.Find({"table column header", "Shared"}) ? "Shared" : "UConf. Limit";
  Step("print the list to a PDF file");
  ClickOn(kavolt, {"push button", "Print"});
  Expect(kavolt, {"dialog", "Print"});
  const std::filesystem::path pdf = Folder() / "parameters.pdf";
  TypeInto(kavolt, {"text", "Output file:"}, pdf.string());
  ClickOn(kavolt, {"push button", "Print", "Print"});
  ExpectGone(kavolt, {"dialog", "Print"});
  Step("read the printed list");
  std::string text;
  ExpectState(
      [&] {
        text = test::RunCommand("pdftotext -layout '" + pdf.string() + "' -").output;
        return text.find("xc") != std::string::npos;
      },
      "the PDF to name xc");
  EXPECT_NE(text.find("4.25"), std::string::npos) << text;
  // The right-hand columns are on the page too, not cut at its edge: read within the page alone.
  double width = 0, height = 0;
  const std::string info = test::RunCommand("pdfinfo '" + pdf.string() + "'").output;
  const std::size_t size = info.find("Page size:");
  ASSERT_NE(size, std::string::npos) << info;
  ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
  const std::string onPage =
      test::RunCommand(fmt::format("pdftotext -layout -x 0 -y 0 -W {} -H {} '{}' -",
                                   static_cast<int>(width), static_cast<int>(height), pdf.string()))
          .output;
  EXPECT_NE(onPage.find(last), std::string::npos) << onPage;
}

TEST_F(FitterWalk, TheSessionStepsBackAndForthThroughItsRunsAndLogsTheSimplex) {
  constexpr char kFitted[] = "abs(zave.p2 - 5) < 1e-6";
  Program& kavolt = OpenFitter();
  Step("fit the peak in one batch of iterations");
  ClickOn(kavolt, {"push button", "200 Iter."});
  // Pictured before a statement is typed, which brings the command window to the front.
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return log.Text().find("Reduced Chi-sqr") != std::string::npos; },
              "the run's result in the log");
  Picture(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"}, "fitter-session");
  ExpectState([&] { return Evaluate(kavolt, kFitted) == "1"; }, "the centre to be fitted");
  Step("go back to the values the session started with, and forward again");
  ClickOn(kavolt, {"push button", "Back to the earlier values"});
  ExpectState([&] { return Evaluate(kavolt, "zave.p2") == "4"; }, "the starting centre");
  ClickOn(kavolt, {"push button", "Forward to the later values"});
  ExpectState([&] { return Evaluate(kavolt, kFitted) == "1"; }, "the fitted centre");
  Step("run the simplex from there");
  ClickOn(kavolt, {"push button", "200 Simplex Iter."});
  ExpectState([&] { return log.Text().find("Simplex---") != std::string::npos; },
              "a simplex run in the log");
  EXPECT_NE(log.Text().find("simplex vertices."), std::string::npos) << log.Text();
  EXPECT_EQ(Evaluate(kavolt, kFitted), "1");
}

TEST_F(FitterWalk, TheResultsPageFindsYAtXAndBothXAtY) {
  Program& kavolt = OpenFitter();
  Step("fit the peak");
  ClickOn(kavolt, {"push button", "200 Iter."});
  ExpectState([&] { return Evaluate(kavolt, "abs(zave.p2 - 5) < 1e-6") == "1"; },
              "the centre to be fitted");
  PickMenu(kavolt, {"Action", "Results"});
  ExpectPage(kavolt, "Generate Results");
  Step("find the curve's height at its centre");
  TypeInto(kavolt, {"text", "X value"}, "5");
  ClickOn(kavolt, {"push button", "Find Y"});
  const Accessible y = Expect(kavolt, {"text", "Y value"});
  ExpectState([&] { return !y.Text().empty(); }, "a value of y");
  // The height of the area-normalised peak at its centre, from its formula.
  EXPECT_EQ(
      Evaluate(kavolt, "abs(" + y.Text() + " - (zave.p1 + zave.p4/(zave.p3*sqrt(pi/2)))) < 1e-9"),
      "1")
      << y.Text();
  Step("find where the curve is half as high");
  TypeInto(kavolt, {"text", "Y value"}, "5");  // the data's peak is 10 high
  ClickOn(kavolt, {"push button", "Find X"});
  const Accessible x = Expect(kavolt, {"text", "X value"});
  std::string both;
  ExpectState(
      [&] {
        both = x.Text();
        return both.find(", ") != std::string::npos;
      },
      "two values of x");
  const std::string left = both.substr(0, both.find(", ")),
                    right = both.substr(both.find(", ") + 2);
  // The search stops once the curve is within a thousandth of a percent of the height asked for.
  const auto reachesHalf = [&](const std::string& at) {
    return Evaluate(kavolt, "abs(zave.p1 + zave.p4/(zave.p3*sqrt(pi/2))*exp(-2*((" + at +
                                " - zave.p2)/zave.p3)^2) - 5)*100/5 < 0.001");
  };
  EXPECT_EQ(reachesHalf(left), "1") << both;
  EXPECT_EQ(reachesHalf(right), "1") << both;
  EXPECT_EQ(Evaluate(kavolt, left + " < zave.p2 && zave.p2 < " + right), "1") << both;
  Step("ask for y at a text that is no number");
  TypeInto(kavolt, {"text", "X value"}, "abc(");
  ClickOn(kavolt, {"push button", "Find Y"});
  const Query invalid{"label", "Invalid input value."};
  Expect(kavolt, invalid);
  You().Key("Return");
  ExpectGone(kavolt, invalid);
  EXPECT_EQ(y.Text(), "");
}

TEST_F(FitterWalk, TheControlPagesNumbersHoldInTheSession) {
  Program& kavolt = OpenFitter();
  PickMenu(kavolt, {"Options", "Control"});
  ExpectPage(kavolt, "Control Parameters");
  Step("type a tolerance and a count of iterations that is none of the choices");
  TypeInto(kavolt, {"text", "Tolerance"}, "1e-6");
  FocusOn(kavolt, {"combo box", "200"});
  You().Key("ctrl+a");
  You().Type("150");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  Expect(kavolt, {"push button", "150 Iter."});
  EXPECT_EQ(Evaluate(kavolt, "zave.maxiter"), "150");
  EXPECT_EQ(Evaluate(kavolt, "zave.tolerance == 1e-6"), "1");
}

TEST_F(FitterWalk, AScriptTypedAfterFittingRunsWhenTheSessionEnds) {
  Program& kavolt = OpenFitter();
  PickMenu(kavolt, {"Scripts", "After Fit"});
  ExpectPage(kavolt, "After Fitting");
  Step("type a script to run after fitting");
  TypeInto(kavolt, {"text", "After Fitting Scripts"}, "after = 7");
  Tick(kavolt, {"check box", "Enabled"});
  Step("fit and end the session");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "1 Iter."});
  ClickOn(kavolt, {"push button", "Done"});
  ExpectPageGone(kavolt, "Fitting Session");
  ExpectState([&] { return Evaluate(kavolt, "after") == "7"; }, "the script after fitting");
}

TEST_F(FitterWalk, TheScriptDuringFittingIsCheckedByCompilingItOnlyWhenItIsToBeCompiled) {
  const Query compile{"check box", "Compile"};
  const Query check{"push button", "Check"};
  Program& kavolt = OpenFitter("Para", "During Fitting");
  Step("switch the script on and have it compiled");
  Tick(kavolt, {"check box", "Scripts executed during fitting"});
  Tick(kavolt, compile);
  TypeInto(kavolt, {"text", "Scripts executed during fitting"}, "during = 5;");
  ClickOn(kavolt, check);
  // No Kavolt C compiler ships, and the check says so rather than claim success.
  const Query said{"label", "Error during compilation"};
  Expect(kavolt, said);
  You().Key("Return");
  ExpectGone(kavolt, said);
  Step("a script that is not to be compiled has nothing to check");
  ClickOn(kavolt, compile);
  ExpectState([&] { return !Expect(kavolt, check).Enabled(); }, "Check to be greyed");
}

TEST_F(FitterWalk, ExecuteRunsANewFunctionsInitializationAndShowsItsValues) {
  Program& kavolt = OpenFitter("New", "Define New Function");
  Step("define a function of one parameter");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x");
  PickMenu(kavolt, {"Scripts", "Parameter Initialization"});
  ExpectPage(kavolt, "Parameter Initializations");
  Step("type its initialization and run it");
  TypeInto(kavolt, {"text", "Initialization code"}, "zave.p1 = 3");
  ClickOn(kavolt, {"push button", "Execute"});
  const Accessible value = Expect(kavolt, {"text", "P1 Value"});
  ExpectState([&] { return value.Text() == "3"; }, "P1 to show 3");
  EXPECT_EQ(Evaluate(kavolt, "zave.p1"), "3");
}

// A function in Kavolt C: its box is saved with it, and Edit in Code Loom, which this version
// cannot carry out, says so instead of doing nothing.
TEST_F(FitterWalk, AFunctionInKavoltCKeepsItsBoxAndCodeLoomSaysWhyItDoesNotOpen) {
  const Query editInLoom{"push button", "Edit in Code Loom"};
  const Query whyNot{"label", "This version of Kavolt cannot open Kavolt C code in Code Loom."};
  Program& kavolt = OpenFitter("New", "Define New Function");
  Step("define a function of one parameter, in Kavolt C");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x;");
  ExpectState([&] { return !Expect(kavolt, editInLoom).Enabled(); }, "Edit in Code Loom greyed");
  ClickOn(kavolt, {"check box", "Use Kavolt C"});
  ExpectState([&] { return Expect(kavolt, editInLoom).Enabled(); }, "Edit in Code Loom enabled");
  Step("ask for it in Code Loom, and read why it does not open");
  ClickOn(kavolt, editInLoom);
  Expect(kavolt, whyNot);
  ExpectPage(kavolt, "Define New Function");
  Step("save it: the file says that it is in Kavolt C");
  ClickOn(kavolt, {"push button", "Save"});
  const std::filesystem::path file = UserFolder() / "FitFunc" / "user1.fdf";
  ExpectState(
      [&] {
        return std::filesystem::exists(file) &&
               test::ReadFile(file).find("Compile=1") != std::string::npos;
      },
      "user1.fdf to say Compile=1");
}

TEST_F(FitterWalk, DefiningAFunctionGreysSimulateForTwoVariablesAndCancelRevertsAnEdit) {
  const Query simulate{"check box", "Simulate curves with the current parameter values."};
  Program& kavolt = OpenFitter("New", "Define New Function");
  Step("give the new function two independent variables, then one");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x");
  TypeInto(kavolt, {"text", "Independent Var."}, "x1,x2");
  ExpectState([&] { return !Expect(kavolt, simulate).Enabled(); }, "Simulate to be greyed");
  TypeInto(kavolt, {"text", "Independent Var."}, "x");
  ExpectState([&] { return Expect(kavolt, simulate).Enabled(); }, "Simulate to be enabled");
  Step("edit it, once it is in the table, and cancel the change");
  ClickOn(kavolt, {"check box", "Select a fitting function or change a function category."});
  ExpectPage(kavolt, "Select Function");
  ClickOn(kavolt, {"check box", "Edit the current fitting function."});
  ExpectPage(kavolt, "Edit Function");
  const Accessible formula = Expect(kavolt, {"text", "Definition"});
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x^2");
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectState([&] { return formula.Text() == "y = P1*x"; }, "the formula as it was");
  ExpectPage(kavolt, "Edit Function");
  Step("cancel once more, with nothing changed");
  ClickOn(kavolt, {"push button", "Cancel"});
  ExpectPage(kavolt, "Select Function");
}

TEST_F(FitterWalk, AParameterNamedLikeASystemVariableIsQuestionedOnLeavingThePage) {
  const Query why{"label",
                  "System variables X1,X2,X3,X4,Y1,Y2,Y3,Y4,Z1,Z2,Z3,Z4 cannot be used as "
                  "parameters or independent/dependent variables in a fitting function. You must "
                  "modify the function or select another function."};
  const Query select{"check box", "Select a fitting function or change a function category."};
  Program& kavolt = OpenFitter("New", "Define New Function");
  Step("name the parameter X1");
  TypeInto(kavolt, {"text", "Definition"}, "y = X1*x");
  ClickOn(kavolt, {"check box", "User Defined Param. Names"});
  TypeInto(kavolt, {"text", "Parameter Names"}, "X1");
  FocusOn(kavolt, {"text", "Definition"});
  EXPECT_FALSE(kavolt.Find(why).has_value()) << "asked before leaving";
  Step("try to leave, and stay");
  ClickOn(kavolt, select);
  Expect(kavolt, why);
  ClickOn(kavolt, {"push button", "Cancel", "NonLinear Curve Fitting"});
  ExpectGone(kavolt, why);
  ExpectPage(kavolt, "Define New Function");
  Step("try again, and leave anyway");
  ClickOn(kavolt, select);
  Expect(kavolt, why);
  ClickOn(kavolt, {"push button", "Ok", "NonLinear Curve Fitting"});
  ExpectPage(kavolt, "Select Function");
}

}  // namespace
}  // namespace kavolt::journey
