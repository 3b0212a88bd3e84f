// What the fitter's windows reach: the fit under the constraints typed on their page, and the
// curves made from a fit or from chosen parameters.
#include <fmt/core.h>

#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

// A Gauss peak on 41 points with a little ripple, started away from it.
constexpr char kPeakData[] =
    "newsheet P A B; for (i=1; i<=41; i+=1) { P_A[i] = (i-1)/2; P_B[i] = 3 + "
    "40/(3*1.253314137316)*exp(-2*((P_A[i]-9.5)/3)^2) + 0.5*sin(3.1*i) }; zave.func$ = Gauss; "
    "zave.y1$ = P_B; zave.x1$ = P_A; zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30\n";

class FitterReach : public Journey {
 protected:
  // kavolt with the fitter open on `page` for the peak and its data.
  Program& OpenFitter(const std::string& page, const std::string& title) {
    Program& kavolt = StartKavolt();
    Step("make the data and open the fitter");
    Type(kavolt, kPeakData);
    Type(kavolt, "zave.control(" + page + ")\n");
    Expect(kavolt, {"frame", "NonLinear Curve Fitting:  " + title});
    PickMenu(kavolt, {"More.."});  // the window opens with the short menu
    return kavolt;
  }

  // Types statements into the command window.
  void Type(const Program& kavolt, std::string_view statements) {
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(statements);
  }

  // Types a constraint on its page, switched on, and fits under it from the session page.
  void FitUnder(const Program& kavolt, std::string_view constraint) {
    Step("bring the fitter to the front and type the constraint " + std::string(constraint));
    Type(kavolt, "zave.control()\n");
    PickMenu(kavolt, {"Options", "Constraints"});
    Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Parameter Constraints"});
    TypeInto(kavolt, {"text", "c1001"}, constraint);
    Tick(kavolt, {"check box", "Enabled"});
    Step("fit under " + std::string(constraint));
    PickMenu(kavolt, {"Action", "Fit"});
    Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});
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

}  // namespace
}  // namespace kavolt::journey
