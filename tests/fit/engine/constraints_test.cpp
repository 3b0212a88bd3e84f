#include "fit_fixture.h"

namespace kavolt::test {
namespace {

class Constraints : public FitTest {
 protected:
  Constraints() { PrepareLine(); }

  void Constrain(const std::string& text) {
    Run("zave.constraints = 1; zave.constr$ = \"" + text + '"');
  }

  // Row after row: the coefficients of a and b, the relation and the right-hand side.
  Numbers System() {
    Numbers cells;
    for (int row = 1; row <= Number("zave.nconstreff"); ++row) {
      for (int column = 1; column <= 4; ++column) {
        cells.push_back(Number(fmt::format("zave.cmatrix({},{})", row, column)));
      }
    }
    return cells;
  }
};

TEST_F(Constraints, AreReadIntoALinearSystem) {
  Run("limit = 7");
  const std::pair<const char*, Numbers> cases[] = {
      {"a > 0;; b < a", {-1, 0, 1, 0, -1, 1, 1, 0}},  {"0 < A <= limit", {-1, 0, 1, 0, 1, 0, 2, 7}},
      {"2*a + b/4 = 3*2", {2, 0.25, 0, 6}},           {"-a*2 >= 1 - b - b", {2, -2, 2, -1}},
      {"1e-3*a+1E3+b < 1.5e+2", {0.001, 1, 1, -850}},
  };
  for (const auto& [text, system] : cases) {
    Constrain(text);
    EXPECT_EQ(System(), system) << text;
  }
  for (const char* call : {"zave.cmatrix(0,1)", "zave.cmatrix(2,1)", "zave.cmatrix(1,5)"}) {
    EXPECT_THAT(ErrorOf(call), HasSubstr("a row and a column"));
  }
}

TEST_F(Constraints, RefuseWhatIsNotLinearOrNotKnown) {
  for (const char* text : {"a * -2 <= 0", "a / 0 < 1", "a*b < 1", "2/a < 1", "2*a*3 < 1", "a + b",
                           "a <", "< 1", "a b < 1"}) {
    Constrain(text);
    EXPECT_THAT(ErrorOf("zave.parse()"), HasSubstr("28026")) << text;
  }
  Constrain("a < nothing");
  EXPECT_THAT(ErrorOf("zave.iterate(1)"), HasSubstr("'nothing' in the constraints"));
}

TEST_F(Constraints, ProjectOntoTheNearestFeasiblePoint) {
  const std::pair<const char*, Numbers> cases[] = {
      {"a >= 0", {0, 5}},
      {"3*a >= 0; 0.7*b <= 0", {0, 0}},
      {"a + b = 0", {-3.1, 3.1}},
      {"a = b; b = a", {1.9, 1.9}},
      {"b <= 0; a + b <= -5; b - a <= 100", {-5, 0}},
      {"10*b <= 40; a + b <= -5", {-5.6, 0.6}},  // the first row is entered, then released
  };
  for (const auto& [text, point] : cases) {
    Constrain(text);
    Run("a = -1.2; b = 5");
    EXPECT_THAT(ErrorOf("zave.chkconstr()"), HasSubstr("28029")) << text;
    Run("zave.pararange(); zave.chkconstr()");
    EXPECT_THAT(Each("p"), ElementsAre(Near(point[0], 1e-6), Near(point[1], 1e-6))) << text;
  }
  Constrain("a >= 1; a <= 0");
  EXPECT_NE(ErrorOf("zave.pararange()"), "");
}

TEST_F(Constraints, OnFixedParametersAreOnlyChecked) {
  Run("zave.v1 = 0");
  Constrain("a = 2");
  EXPECT_THAT(ErrorOf("zave.chkconstr()"), HasSubstr("28038"));
  Constrain("a = 2; b < a + 4");
  EXPECT_THAT(ErrorOf("zave.chkconstr()"), HasSubstr("28029"));
  Run("a = 2; zave.chkconstr()");
  EXPECT_EQ(Number("zave.nconstr"), 2);
  EXPECT_EQ(Number("zave.nconstreff"), 1);
  EXPECT_EQ(Number("zave.cmatrix(1,3)"), 6);
}

TEST_F(Constraints, HoldThroughoutAFit) {
  Constrain("a = b");
  Run("zave.simplex(1)");
  double xy = 0, xx = 0;
  for (int i = 0; i < 8; ++i) {
    xy += (kX[i] + 1) * kY[i];
    xx += (kX[i] + 1) * (kX[i] + 1);
  }
  EXPECT_THAT(Each("p"), ElementsAre(Near(xy / xx, 1e-5), Near(xy / xx, 1e-5)));
  Constrain("b <= 1.5");
  Run("b = 1; a = 1; zave.iterate(200)");
  EXPECT_THAT(Number("b"), Near(1.5));
}

TEST_F(Constraints, BoundsClampAndToggle) {
  Run("zave.ub2 = 1.5; zave.lb2 = 2; zave.ubon2 = 0");
  EXPECT_EQ(Number("zave.lb2"), kMissingValue);
  EXPECT_EQ(Number("zave.ubon2"), 16);
  Run("zave.iterate(1)");
  EXPECT_THAT(Number("b"), Near(0.99 * 1.5 + 0.01 * 1));
  Run("zave.ubx2 = 0; zave.iterate(20)");
  EXPECT_LE(Number("b"), 1.5);
  Run("zave.ubon2 = 1; zave.iterate(50)");
  EXPECT_THAT(Number("b"), Near(kLine.slope));
}

// A start beyond a bound is brought inside at once, and no step of the run leaves it. The slope of
// the line lies below all these ranges, so every step pushes against the lower bound.
TEST_F(Constraints, BoundsHoldFromAStartBeyondThem) {
  struct Case {
    double start;
    const char* bounds;
    double lowest, highest;  // of the slope afterwards; a bound itself only if inclusive
  };
  const double above = std::nextafter(2.1, 3);
  for (const Case& c : {Case{1, "zave.lb2 = 2.1; zave.lbon2 = 1", above, 2.11},
                        Case{2.1, "zave.lb2 = 2.1; zave.lbon2 = 1", above, 2.11},
                        Case{1, "zave.lb2 = 2.1; zave.lbon2 = 1; zave.lbx2 = 0", 2.1, 2.1},
                        Case{1, "zave.lb2 = 2.1; zave.lbon2 = 1; zave.ub2 = 2.105; zave.ubon2 = 1",
                             above, std::nextafter(2.105, 2)}}) {
    Select("Straight");
    Run(fmt::format("zave.y1$ = S_B; a = 1; b = {}; {}", c.start, c.bounds));
    for (const char* run : {"try zave.iterate(20)", "zave.simplex(50)"}) {
      Run(fmt::format("b = {}; {}", c.start, run));
      EXPECT_GE(Number("b"), c.lowest) << c.bounds << ", " << run;
      EXPECT_LE(Number("b"), c.highest) << c.bounds << ", " << run;
    }
  }
}

// A Gauss peak on 41 points, fitted from the same start under constraints that its free fit
// breaks. The optima are those of SciPy 1.10's SLSQP (ftol 1e-16), which reached the same sum of
// squares to ten digits from three starts. Bounds beside a constraint must not undo what its
// projection did; where w >= 3.5 and A <= 35 join xc + w <= 12, all three hold at the optimum.
TEST_F(Constraints, LeadAPeakToTheConstrainedLeastSquares) {
  SetRipplingPeak();
  struct Case {
    const char* text;
    double ssr;
    Numbers values;  // y0, xc, w, A
    const char* bounds = "";
  };
  const Case cases[] = {
      {"y0 + A = 45",
       6.348179241469028,
       {2.912492119564773, 9.49999999496009, 3.105336154995684, 42.087507880435226}},
      {"xc + w = 11.5",
       34.3904684533708,
       {3.4120317138763387, 9.296343439908707, 2.203656560091294, 31.679472023440916}},
      {"xc - w <= 5",
       40.07813917104025,
       {2.5264766151754867, 9.294118650040845, 4.294118650026797, 49.833568995430625}},
      {"y0 + A = 45; xc - w <= 5",
       48.93288532050515,
       {2.8727554545808762, 9.196178774358236, 4.196178774357578, 42.12724454541912}},
      {"xc + w <= 12",
       117.604389811,
       {3.250055194, 8.5, 3.5, 35},
       "zave.lb3 = 3.5; zave.lbon3 = 1; zave.lbx3 = 0; zave.ub4 = 35; zave.ubon4 = 1; "
       "zave.ubx4 = 0; zave.tolerance = 1e-10"},
  };
  Run("zave.func$ = Gauss; zave.y1$ = P_B; zave.x1$ = P_A");
  for (const Case& c : cases) {
    Constrain(c.text);
    Run(c.bounds);
    Run("zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30; n = zave.iterate(200)");
    EXPECT_GT(Number("n"), 0) << c.text;
    EXPECT_EQ(Number("zave.err"), 0) << c.text;
    EXPECT_EQ(ErrorOf("zave.chkconstr()"), "") << c.text;
    EXPECT_THAT(Number("zave.ssr"), Near(c.ssr, 1e-8)) << c.text;
    EXPECT_THAT(Each("p"), ElementsAre(Near(c.values[0], 1e-5), Near(c.values[1], 1e-5),
                                       Near(c.values[2], 1e-5), Near(c.values[3], 1e-5)))
        << c.text;
  }

  // A bound that no point of the constraint can keep is no success either.
  Constrain("w <= 3");
  Run("zave.tolerance = 0.0005; zave.ubon4 = 0");
  Run("zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30");
  EXPECT_THAT(ErrorOf("zave.iterate(200)"), HasSubstr("28029"));
  EXPECT_EQ(Number("zave.err"), 28029);
}

// The same peak under one bound at a time, each of which its free fit breaks. A parameter on an
// inclusive bound must not stop the others short of the least squares on that bound. The optima
// are those of SciPy 1.10's least_squares (trf with bounds, tolerances 1e-15; the best of three
// starts), which the same bounds written as constraints reach too.
TEST_F(Constraints, BoundsLeadAPeakToTheBoundedLeastSquares) {
  SetRipplingPeak();
  struct Case {
    const char* bound;  // the member's name without "zave."
    double value;
    double ssr;
    Numbers values;  // y0, xc, w, A, to the digits that the check needs
  };
  const Case cases[] = {
      {"lb3", 3.5, 11.611320581442989, {2.80247375, 9.5, 3.5, 44.1754109}},
      {"ub4", 35, 9.620071150506584, {3.25005475, 9.5, 2.75448874, 35}},
      {"lb1", 3.4, 9.517801055670734, {3.4, 9.5, 2.84829107, 36.9298824}},
      {"ub3", 2.5, 13.607901766359081, {3.2434412, 9.5, 2.5, 35.1355777}},
      {"lb1", 3.2, 6.556209039758529, {3.2, 9.5, 2.92227263, 38.4356985}},
  };
  constexpr double kDefaultTolerance = 0.0005;
  for (const Case& c : cases) {
    for (const bool exclusive : {false, true}) {
      for (const double tolerance : {1e-10, kDefaultTolerance}) {
        const std::string label = fmt::format("{} = {}, exclusive {}, tolerance {}", c.bound,
                                              c.value, exclusive, tolerance);
        Run(
            fmt::format("zave.init(); zave.func$ = Gauss; zave.y1$ = P_B; zave.x1$ = P_A; "
                        "zave.maxiter = 2000; zave.tolerance = {}",
                        tolerance));
        const std::string side(c.bound, 2), parameter(c.bound + 2);
        Run(fmt::format("zave.{0}{1} = {2}; zave.{0}on{1} = 1; zave.{0}x{1} = {3}", side, parameter,
                        c.value, exclusive ? 1 : 0));
        Run("zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30; n = zave.iterate(500)");
        EXPECT_GT(Number("n"), 0) << label;
        EXPECT_EQ(Number("zave.err"), 0) << label;
        const double bounded = Number("zave.p" + parameter);
        if (!exclusive) {
          EXPECT_EQ(bounded, c.value) << label;
        } else {
          EXPECT_NE(bounded, c.value) << label;
          EXPECT_EQ(bounded > c.value, side == "lb") << label;
        }
        const double excess = (Number("zave.ssr") - c.ssr) / c.ssr;
        EXPECT_GT(excess, -1e-8) << label;
        if (tolerance == kDefaultTolerance) {
          EXPECT_LT(excess, tolerance) << label;
          continue;
        }
        EXPECT_LT(excess, 1e-8) << label;
        EXPECT_THAT(Each("p"), ElementsAre(Near(c.values[0], 1e-6), Near(c.values[1], 1e-6),
                                           Near(c.values[2], 1e-6), Near(c.values[3], 1e-6)))
            << label;
        for (int i = 1; i <= 4; ++i) {
          EXPECT_GT(Number(fmt::format("zave.e{}", i)), 0) << label << ", error " << i;
        }
      }
    }
  }

  // Two bounds at once, where holding one changes the step that meets the other.
  Run("zave.init(); zave.func$ = Gauss; zave.y1$ = P_B; zave.x1$ = P_A; zave.maxiter = 2000; "
      "zave.tolerance = 1e-10; zave.lb3 = 3.5; zave.lbon3 = 1; zave.lbx3 = 0; zave.ub4 = 35; "
      "zave.ubon4 = 1; zave.ubx4 = 0");
  Run("zave.p1 = 1; zave.p2 = 8; zave.p3 = 2; zave.p4 = 30; zave.iterate(500)");
  EXPECT_THAT(Number("zave.ssr"), Near(30.539604706219702, 1e-8));
  EXPECT_THAT(Each("p"), ElementsAre(Near(3.25005477, 1e-6), Near(9.5, 1e-6), 3.5, 35));
}

}  // namespace
}  // namespace kavolt::test
