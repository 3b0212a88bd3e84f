// What the fitter's windows reach: the fit under the constraints typed on their page, and the
// curves made from a fit or from chosen parameters.
#include <fmt/core.h>

#include "journeys/support/fitter_journey.h"

namespace kavolt::journey {
namespace {

// A Gauss peak on 41 points with a little ripple, started away from it.
constexpr char kPeakData[] =
    "newsheet P A B; for (i=1; i<=41; i+=1) { P_A[i] = (i-1)/2; P_B[i] = 3 + "
    "40/(3*1.253314137316)*exp(-2*((P_A[i]-9.5)/3)^2) + 0.5*sin(3.1*i) }; zave.func$ = Gauss; "
    "zave.y1$ = P_B; zave.x1$ = P_A; zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30";

class FitterReach : public FitterJourney {
 protected:
  // kavolt with the fitter open on `page` for the peak and its data.
  Program& OpenFitter(const std::string& page, const std::string& title) {
    Program& kavolt = OpenFitterAfter(std::string(kPeakData) + "; ", page, title);
    PickMenu(kavolt, {"More.."});  // the window opens with the short menu
    return kavolt;
  }

  // Types a constraint on its page, switched on, and fits under it from the session page.
  void FitUnder(const Program& kavolt, std::string_view constraint) {
    Step("bring the fitter to the front and type the constraint " + std::string(constraint));
    Type(kavolt, "zave.control()\n");
    PickMenu(kavolt, {"Options", "Constraints"});
    ExpectPage(kavolt, "Parameter Constraints");
    TypeInto(kavolt, {"text", "General Linear Constraints"}, constraint);
    Tick(kavolt, {"check box", "Enabled"});
    Step("fit under " + std::string(constraint));
    PickMenu(kavolt, {"Action", "Fit"});
    ExpectPage(kavolt, "Fitting Session");
    ClickOn(kavolt, {"push button", "200 Iter."});
  }

  // Waits until the fit's sum of squares is within a thousandth of `ssr`, as near as the default
  // tolerance takes a run.
  void ExpectSumOfSquares(const Program& kavolt, double ssr) {
    const std::string near = fmt::format("abs(zave.ssr/{} - 1) < 1e-3", ssr);
    ExpectState([&] { return Evaluate(kavolt, near) == "1"; },
                fmt::format("the sum of squares to be {}", ssr));
  }
};

// The constrained least squares of SciPy 1.10's SLSQP for these data, the same from three starts.
TEST_F(FitterReach, AConstraintTypedAgainReplacesTheOneBeforeAndTheFitEndsAtItsMinimum) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session");
  FitUnder(kavolt, "y0 + A = 45");
  ExpectSumOfSquares(kavolt, 6.348179241469028);
  EXPECT_EQ(Evaluate(kavolt, "abs(zave.p1 + zave.p4 - 45) < 1e-12"), "1");
  FitUnder(kavolt, "xc - w <= 5");
  ExpectSumOfSquares(kavolt, 40.07813917104025);
  EXPECT_EQ(Evaluate(kavolt, "zave.constr$"), "xc - w <= 5");
}

// A bound typed on the Constraints page: the fit ends at the least squares on it, with the width
// on the bound, as SciPy 1.10's least_squares (trf with bounds) finds it from three starts.
TEST_F(FitterReach, AnInclusiveBoundTypedOnItsPageEndsTheFitAtTheLeastSquaresOnIt) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session");
  Step("bound the width from below by 3.5, inclusive, on the Constraints page");
  PickMenu(kavolt, {"Options", "Constraints"});
  ExpectPage(kavolt, "Parameter Constraints");
  Tick(kavolt, {"check box", "w Lower Bound On"});
  TypeInto(kavolt, {"text", "w Lower Bound"}, "3.5");
  if (kavolt.Find({"push button", "Make w's Lower Bound inclusive"}).has_value()) {
    ClickOn(kavolt, {"push button", "Make w's Lower Bound inclusive"});
    Expect(kavolt, {"push button", "Make w's Lower Bound exclusive"});
  }
  Step("fit under the bound");
  PickMenu(kavolt, {"Action", "Fit"});
  ExpectPage(kavolt, "Fitting Session");
  ClickOn(kavolt, {"push button", "200 Iter."});
  ExpectSumOfSquares(kavolt, 11.611320581442989);
  EXPECT_EQ(Evaluate(kavolt, "zave.p3"), "3.5");
}

// BoxBOD's data from the first of its certified starts: the rate runs off to where the model no
// longer moves with it. The run goes through, and the log names the parameter as the message does.
TEST_F(FitterReach, ARunThatLeavesAParameterWithoutInfluenceNamesItInTheLog) {
  constexpr char kBoxData[] =
      "newsheet Box X Y; Box_X[1] = 1; Box_X[2] = 2; Box_X[3] = 3; Box_X[4] = 5; Box_X[5] = 7; "
      "Box_X[6] = 10; Box_Y[1] = 109; Box_Y[2] = 149; Box_Y[3] = 149; Box_Y[4] = 191; "
      "Box_Y[5] = 213; Box_Y[6] = 224; zave.func$ = BoxLucas1; zave.y1$ = Box_Y; "
      "zave.x1$ = Box_X; zave.p1 = 1; zave.p2 = 1; ";
  const std::string named = "Error 28036. Try setting parameter 'b' as fixed";
  Program& kavolt = OpenFitterAfter(kBoxData, "Fit", "Fitting Session");
  Step("fit, and close the message that names the rate");
  ClickOn(kavolt, {"push button", "200 Iter."});
  Expect(kavolt, {"label", named});
  You().Key("Return");
  ExpectGone(kavolt, {"label", named});
  Step("read the run's block in the log");
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return log.Text().find("Successfully progressed") != std::string::npos; },
              "the run's result in the log");
  EXPECT_NE(log.Text().find(named), std::string::npos) << log.Text();
  EXPECT_EQ(Evaluate(kavolt, "zave.e2"), "--");
}

// The textbook's band of a fitted peak: t s sqrt(g'Cg), with the peak's own gradient g at x, for
// 95 % and the 37 degrees of freedom of these data.
std::string TextbookHalfWidth() {
  std::string variance = "0";
  for (int k = 1; k <= 4; ++k) {
    for (int l = 1; l <= 4; ++l)
      variance += fmt::format(" + g{}*zave.varcovar({},{})*g{}", k, k, l, l);
  }
  return "u = (x - zave.p2)/zave.p3; e = exp(-2*u^2); s = zave.p4*e/(1.253314137316*zave.p3^2); "
         "g1 = 1; g2 = 4*s*u; g3 = s*(4*u^2 - 1); g4 = e/(1.253314137316*zave.p3); "
         "half = 2.0261924630291093*sqrt(zave.chisqr*(" +
         variance + "))";
}

TEST_F(FitterReach, TheConfidenceBandOfAFittedPeakIsTheTextbooks) {
  Program& kavolt = OpenFitter("Fit", "Fitting Session");
  Step("fit the peak");
  ClickOn(kavolt, {"push button", "200 Iter."});
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return log.Text().find("Reduced Chi-sqr") != std::string::npos; },
              "the run's result in the log");
  Step("make its confidence band");
  PickMenu(kavolt, {"Action", "Results"});
  ExpectPage(kavolt, "Generate Results");
  ClickOn(kavolt, {"push button", "Conf. Band"});
  ExpectState([&] { return Evaluate(kavolt, "exist(ZAVE1_UCL)") != "0"; }, "the band made");
  Step("compare the band with the textbook's at each of its points");
  Type(kavolt, "worst = 0; for (i=1; i<=size(ZAVE1_A); i+=1) { x = ZAVE1_A[i]; " +
                   TextbookHalfWidth() +
                   "; off = abs((ZAVE1_UCL[i] - ZAVE1_LCL[i])/(2*half) - 1); if (off > worst) "
                   "{ worst = off } }\n");
  EXPECT_EQ(Evaluate(kavolt, "i > size(ZAVE1_A) && size(ZAVE1_A) > 10"), "1");  // all were seen
  EXPECT_EQ(Evaluate(kavolt, "worst < 1e-8"), "1") << Evaluate(kavolt, "worst");
}

TEST_F(FitterReach, ASimulatedCurveNamedWithoutAWorksheetKeepsItsXBesideIt) {
  Program& kavolt = OpenFitter("Simu", "Simulate Curves");
  for (const char* name : {"mycurve", "mycurve2"}) {
    Step(std::string("bring the fitter to the front and make the curve ") + name);
    Type(kavolt, "zave.control()\n");
    TypeInto(kavolt, {"text", "Func Dataset Name"}, name);
    ClickOn(kavolt, {"push button", "Create Curve"});
    ExpectState(
        [&] {
          return Expect(kavolt, {"text", "Func Dataset Name"}).Text() != name;
        },
        "the next name proposed");
  }
  // The second worksheet SIMULATE is numbered, and holds both of the second curve's columns.
  EXPECT_EQ(Evaluate(kavolt, "exist(SIMULATE_B1)"), "0");
  EXPECT_EQ(Evaluate(kavolt, "size(SIMULATE1_B) == size(SIMULATE1_A)"), "1");
  EXPECT_EQ(Evaluate(kavolt, "abs(SIMULATE1_B[3] - zave.funcval(SIMULATE1_A[3])) < 1e-9"), "1");
}

}  // namespace
}  // namespace kavolt::journey
