#include <atomic>
#include <filesystem>
#include <thread>

#include "core/fitter_state.h"
#include "coreutil/progress.h"
#include "fit/engine/numerics/block_sums.h"
#include "fit/engine/state/fit_object.h"
#include "fit_fixture.h"
#include "platform/parts.h"

namespace kavolt::test {
namespace {

using Minimiser = FitTest;

TEST_F(Minimiser, ReachesTheCertifiedValuesOfMisra1a) {
  SetColumn("S_A", {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8,
                    593.1, 689.1, 760.0});
  SetColumn("S_B", {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01,
                    66.40, 75.47, 81.78});
  Define("Model", "b1,b2", "b1*(1-exp(-b2*x))");
  Select("Model");
  Run("zave.y1$ = S_B; zave.x1$ = S_A; zave.p1 = 500; zave.p2 = 1e-4; zave.iterate(200)");
  EXPECT_NEAR(Number("zave.p1"), 238.94212918, 1e-5);
  EXPECT_NEAR(Number("zave.p2"), 5.5015643181e-4, 1e-10);
  EXPECT_NEAR(Number("zave.e1"), 2.7070075241, 1e-5);
  EXPECT_NEAR(Number("zave.e2"), 7.2668688436e-6, 1e-11);
  EXPECT_NEAR(Number("zave.ssr"), 0.12455138894, 1e-11);
  EXPECT_EQ(Number("zave.dof"), 12);
}

TEST_F(Minimiser, GivesTheStatisticsOfLinearRegression) {
  PrepareLine();
  Run("zave.iterate(50); zave.paraconf()");
  const double slopeError = std::sqrt(kLine.variance / kLine.xx);
  EXPECT_THAT(Each("p"), ElementsAre(Near(kLine.intercept), Near(kLine.slope)));
  EXPECT_THAT(Number("zave.e2"), Near(slopeError, 1e-6));
  EXPECT_THAT(Number("zave.c2"), Near(kT95 * slopeError, 1e-6));
  EXPECT_THAT(Number("zave.chisqr"), Near(kLine.variance));
  EXPECT_THAT(Number("zave.cod"), Near(1 - kLine.ssr / kLine.yy));
  EXPECT_THAT(Number("zave.varcovar(1,2)"), Near(-kLine.xMean / kLine.xx, 1e-6));
  EXPECT_THAT(Number("zave.d1"), Near(1 - 1 / (8 * kLine.Leverage(0)), 1e-6));
  EXPECT_THAT(Number("zave.funcval(2+8)"), Near(kLine.At(10)));
  // For a linear model the profile is a parabola, and its limits are those of Student's t.
  EXPECT_THAT(kLine.slope - Number("zave.l2"), Near(kT95 * slopeError, 1e-3));
  EXPECT_THAT(Number("zave.u2") - kLine.slope, Near(kT95 * slopeError, 1e-3));
}

TEST_F(Minimiser, ProfileLimitsOfANonlinearParameterAreTheImagesOfTheLinearOnes) {
  PrepareLine();
  Define("Steep", "a,k", "a+exp(8*k)*x^1/4");
  Run("zave.category(none); zave.func$ = Steep; a = 1; k = 0.2; zave.iterate(100); "
      "zave.paraconf()");
  const double halfWidth = kT95 * std::sqrt(kLine.variance / kLine.xx);
  EXPECT_NEAR(std::exp(8 * Number("zave.l2")) / 4, kLine.slope - halfWidth, 1e-3 * halfWidth);
  EXPECT_NEAR(std::exp(8 * Number("zave.u2")) / 4, kLine.slope + halfWidth, 1e-3 * halfWidth);
}

TEST_F(Minimiser, WeightsEachWay) {
  PrepareLine();
  const Numbers sigma = {0.1, 0.2, 0.1, 0.4, 0.3, 0.1, 0.2, 0.5};
  SetColumn("S_W", sigma);
  const Numbers inverseSquares = Tabulate(sigma, [](double s) { return 1 / (s * s); });
  const Numbers weights[] = {inverseSquares, Tabulate(kY, [](double y) { return 1 / y; }),
                             inverseSquares, sigma};
  for (int type = 1; type <= 4; ++type) {
    const Regression line(kX, kY, weights[type - 1]);
    Run(fmt::format("zave.w$ = S_W; zave.wtype = {}; zave.chisqrerr = 0; zave.iterate(50)", type));
    EXPECT_THAT(Number("b"), Near(line.slope)) << type;
    EXPECT_THAT(Number("zave.e2"), Near(std::sqrt(1 / line.xx), 1e-6)) << type;
    Run("zave.chisqrerr = 1; zave.iterate(1)");
    EXPECT_THAT(Number("zave.e2"), Near(std::sqrt(line.variance / line.xx), 1e-6)) << type;
  }
  EXPECT_THAT(ErrorOf("S_W[3] = 0; zave.wtype = 1; zave.iterate(1)"), HasSubstr("28052"));
  EXPECT_THAT(ErrorOf("S_B[3] = 0; zave.wtype = 2; zave.iterate(1)"), HasSubstr("28053"));
}

TEST_F(Minimiser, FitsOnlyTheChosenRowsThatHaveValues) {
  PrepareLine();
  Run("zave.databegin = 2; zave.dataend = 7; S_B[4] = 0/0; S_A[5] = 0/0; zave.iterate(50)");
  EXPECT_EQ(Number("zave.databegin"), 2);
  EXPECT_EQ(Number("zave.npoints"), 4);
  EXPECT_THAT(Number("b"), Near(Regression({2, 3, 6, 7}, {4.9, 7.2, 12.7, 15.2}).slope));
  Run("S_A[5] = 5; zave.y1$ = S_B; zave.datastep = 2; zave.iterate(50)");
  EXPECT_THAT(Number("b"), Near(Regression({1, 3, 5, 7}, {3.1, 7.2, 11.3, 15.2}).slope));
}

// The dataset page can give a variable fewer rows than its dependent; only the rows that both take
// give points, for a formula and for a built-in function alike.
TEST_F(Minimiser, AVariableOfFewerRowsThanItsDependentTakesOnlyThoseRows) {
  const Regression middle({3, 4, 5, 6}, {7.2, 8.8, 11.3, 12.7});
  for (const char* function : {"Straight", "Line"}) {
    PrepareLine();
    Select(function);
    Run("zave.y1$ = S_B; zave.x1$ = S_A; zave.begin()");
    static_cast<fit::FitObject*>(core.Fitter().object)->data.variables.front().rows = {2, 6};
    Run("zave.p1 = 1; zave.p2 = 1; zave.iterate(50)");
    EXPECT_EQ(Number("zave.npoints"), 4) << function;
    EXPECT_THAT(Number("zave.p2"), Near(middle.slope)) << function;
  }
}

// A forward difference goes over the derivative step as it was set, also where the parameter and
// the step add up to another distance. Through the origin and at powers of 2, the model's values
// are exact, so the slope's derivative is x times the share of the step that the sum kept, and its
// error the textbook's over that share.
TEST_F(Minimiser, DifferencesOverTheDerivativeStepAsSet) {
  const Numbers x = {1, 2, 4, 8}, y = {2.1, 3.9, 8.2, 15.8};
  double xx = 0, xy = 0, yy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    xx += x[i] * x[i];
    xy += x[i] * y[i];
    yy += y[i] * y[i];
  }
  const double slope = xy / xx, variance = (yy - slope * xy) / (x.size() - 1);
  SetColumn("S_A", x);
  SetColumn("S_B", y);
  Define("Through", "b", "b*x");
  Select("Through");
  constexpr double kStep = 1e-15;  // 4.5 units of the last place of a slope just below 2
  Run(
      fmt::format("zave.y1$ = S_B; zave.derivstep = 1e-300; zave.minderivstep = {}; b = {}; "
                  "zave.iterate(1)",
                  kStep, slope));
  const double b = Number("b");
  const double kept = ((b + kStep) - b) / kStep;
  ASSERT_GT(std::abs(kept - 1), 0.1);
  EXPECT_THAT(Number("zave.e1"), Near(std::sqrt(variance / xx) / kept, 1e-6));
}

// The damping starts at 0.001, falls tenfold with each step that lowers the sum of squares, rises
// tenfold with each trial that does not, and is kept from one run to the next. From this start,
// far from the peak, six steps are taken at once and the seventh after eight trials. The values
// are those of a textbook Marquardt iteration with that rule, in NumPy with analytic derivatives.
TEST_F(Minimiser, DampsByMarquardtsRule) {
  SetRipplingPeak();
  Run("zave.func$ = Gauss; zave.y1$ = P_B; zave.x1$ = P_A; zave.tolerance = 1e-15");
  Run("zave.p1 = 1; zave.p2 = 13; zave.p3 = 1; zave.p4 = 20; zave.iterate(9)");
  EXPECT_EQ(Number("zave.niter"), 9);
  EXPECT_THAT(Number("zave.mu"), Near(0.1, 1e-12));
  EXPECT_THAT(Number("zave.ssr"), Near(380.0642035974875, 1e-12));
  EXPECT_THAT(Each("p"),
              ElementsAre(Near(5.916535091755224, 1e-10), Near(17.167461962063854, 1e-10),
                          Near(4.993275064179574, 1e-10), Near(-22.03148294525626, 1e-10)));
  Run("zave.iterate(1)");
  EXPECT_THAT(Number("zave.mu"), Near(0.01, 1e-12));
  EXPECT_THAT(Number("zave.ssr"), Near(380.03497288744535, 1e-12));
}

TEST_F(Minimiser, KeepsTheAcceptedStatisticsWhenNoStepHelps) {
  PrepareLine();
  Run("zave.parachange = -1e42; zave.iterate(5)");
  EXPECT_THAT(Each("p"), ElementsAre(1, 1));
  EXPECT_EQ(Number("zave.niter"), 0);
  EXPECT_THAT(Number("zave.ssr"), Near(204.33));
  EXPECT_EQ(Number("zave.mu"), 0.001);
  Run("zave.parachange = 1; zave.maxiter = 0; zave.iterate(5)");
  EXPECT_THAT(Each("p"), ElementsAre(1, 1));
}

// A built-in function gives its derivatives, so its trials gather the normal equations as they go;
// a formula's trials do not. Both must end with the statistics of the values they accept.
TEST_F(Minimiser, ABuiltInFunctionEndsWithTheStatisticsOfItsAcceptedValues) {
  PrepareLine();
  Select("Line");
  Run("zave.y1$ = S_B; A = 1; B = 1; zave.iterate(50)");
  EXPECT_THAT(Each("p"), ElementsAre(Near(kLine.intercept), Near(kLine.slope)));
  EXPECT_THAT(Number("zave.e2"), Near(std::sqrt(kLine.variance / kLine.xx), 1e-6));
  EXPECT_THAT(Number("zave.cod"), Near(1 - kLine.ssr / kLine.yy));
  EXPECT_THAT(Number("zave.varcovar(1,2)"), Near(-kLine.xMean / kLine.xx, 1e-6));

  SetColumn("S_B", Tabulate(kX, [](double x) {
              return 2 + 5 * std::exp(-x / 3) + 0.1 * std::sin(7 * x);
            }));
  Define("Decay", "y0,A1,t1", "y0+A1*exp(-x/t1)");
  std::vector<Numbers> results;
  for (const char* function : {"ExpDec1", "Decay"}) {
    Select(function);
    // A start this far off has its first steps rejected.
    Run("zave.y1$ = S_B; y0 = 0; A1 = 100; t1 = 0.2; zave.iterate(200)");
    results.push_back(Each("p"));
    for (const char* member : {"e", "d"})
      std::ranges::copy(Each(member), std::back_inserter(results.back()));
    results.back().push_back(Number("zave.chisqr"));
    results.back().push_back(Number("zave.cod"));
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  for (std::size_t i = 0; i < results[0].size(); ++i) {
    EXPECT_THAT(results[0][i], Near(results[1][i], 1e-5)) << i;
  }
}

// The power x^a has no derivative by a at x = 0, where its value is 0: the row gives no point to
// the normal equations, but counts in the sum of squares of each trial. A trial's pass that also
// forms the normal equations must judge it so, as one that only sums the squares does: ITERATEEX,
// whose curve on the data keeps the two passes apart, is the reference.
TEST_F(Minimiser, ATrialIsJudgedByTheRowsWhereTheFunctionHasAValue) {
  const Numbers x = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5};
  SetColumn("S_A", x);
  SetColumn("S_B", Tabulate(x, [](double at) { return 3 + std::pow(at, 1.7); }));
  std::vector<Numbers> results;
  for (const char* method : {"iterate", "iterateex"}) {
    Select("Power");
    Run(fmt::format("zave.y1$ = S_B; zave.x1$ = S_A; zave.mu = 0.001; zave.p1 = 0.5; zave.{}(100)",
                    method));
    results.push_back({Number("zave.p1"), Number("zave.ssr"), Number("zave.niter"),
                       Number("zave.mu"), Number("zave.npoints")});
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0][4], 8);
}

// A built-in function serves its points a block at a time, and a formula a point at a time; both
// take the same rows where the chosen ones, and those with values, begin and end inside blocks.
TEST_F(Minimiser, APassByBlocksTakesTheRowsThatAPassByPointsTakes) {
  Numbers x;
  for (int i = 0; i < 1000; ++i) x.push_back(i / 100.0);
  SetColumn("S_A", x);
  SetColumn("S_B", Tabulate(x, [](double at) {
              return 1 +
                     8 / (1.5 * std::sqrt(M_PI / 2)) * std::exp(-2 * std::pow((at - 5) / 1.5, 2)) +
                     0.05 * std::sin(37 * at);
            }));
  Define("Peak", "y0,xc,w,A", "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)");
  std::vector<Numbers> results;
  for (const char* function : {"Gauss", "Peak"}) {
    Select(function);
    Run("zave.y1$ = S_B; S_B[300] = 0/0; S_A[451] = 0/0; zave.databegin = 100; "
        "zave.dataend = 777; y0 = 0.5; xc = 4.5; w = 2; A = 6; zave.iterate(100)");
    // Rows 100 to 777 of the script, both taken, but for one without y and one without x.
    EXPECT_EQ(Number("zave.npoints"), 678 - 2) << function;
    results.push_back(Each("p"));
    results.back().push_back(Number("zave.ssr"));
  }
  for (std::size_t i = 0; i < results[0].size(); ++i) {
    EXPECT_THAT(results[0][i], Near(results[1][i], 1e-6)) << i;
  }
}

TEST_F(Minimiser, SeparatesTwoOverlappingPeaks) {
  const auto peak = [](double x, double centre, double width, double area) {
    return area / (width * std::sqrt(M_PI / 2)) * std::exp(-2 * std::pow((x - centre) / width, 2));
  };
  Numbers x;
  for (int i = 0; i <= 100; ++i) x.push_back(i / 10.0);
  SetColumn("S_A", x);
  SetColumn("S_B",
            Tabulate(x, [&](double at) { return 1 + peak(at, 4, 1.5, 10) + peak(at, 6, 2, 6); }));
  Select("Gauss");
  Run("zave.y1$ = S_B; y0 = 0; xc = 3.5; w = 1; A = 5; zave.numreplica = 1");
  EXPECT_EQ(ParameterNames(), "y0 xc1 w1 A1 xc2 w2 A2\n");
  Run("xc2 = 6.5; zave.fit(100)");
  EXPECT_THAT(Each("p"),
              ElementsAre(Near(1), Near(4), Near(1.5), Near(10), Near(6), Near(2), Near(6)));
  EXPECT_THAT(Number("ZAVE1_Pk2S_B[30]"), Near(1 + peak(Number("ZAVE1_A[30]"), 6, 2, 6)));
  EXPECT_EQ(Data("ZAVE1_Pk2S_B").label, "Gauss fit peak 2 for S_B");
  EXPECT_THAT(ErrorOf("zave.numreplica = 66"), HasSubstr("at most 200"));
  EXPECT_EQ(Number("zave.npara"), 7);
  Run("zave.numreplica = 65");
  EXPECT_THAT(Number("zave.p197"), Near(6));
}

TEST_F(Minimiser, SharesAParameterBetweenFitSets) {
  for (const char* function : {"Straight", "Line"}) {
    PrepareLine();
    SetColumn("S_C", Tabulate(kX, [](double x) { return 10 + 3 * x; }));
    Select(function);
    Run("zave.y1$ = S_B; zave.p1 = 1; zave.p2 = 1; zave.numfitsets = 2; zave.y2$ = S_C; zave.s2 = "
        "1;"
        "zave.iterate(50)");
    const double slope = (kLine.slope + 3) / 2;
    EXPECT_THAT(Each("p"), ElementsAre(Near(kLine.yMean - slope * 4.5, 1e-6), Near(slope),
                                       Near(23.5 - slope * 4.5, 1e-6)));
    EXPECT_THAT(Text("zave.n3$"), testing::EndsWith("_2"));
    Run("zave.s2 = 0");
    EXPECT_EQ(Number("zave.p4"), Number("zave.p2"));
  }
}

TEST_F(Minimiser, FitsSeveralVariablesOfEachKind) {
  SetColumn("S_U", kX);
  SetColumn("S_V", kY);
  SetColumn("S_F", {5.1, 8.9, 13.2, 16.8, 21.3, 24.7, 29.2, 32.9});
  SetColumn("S_G", Tabulate(kX, [](double u) { return 1 + 5 * u; }));
  Define("Plane", "a,b,c", "f = a*u + b*v; g = b + c*u",
         "[INDEPENDENT VARIABLES]\nu=S_U\nv=\n[DEPENDENT VARIABLES]\nf=\ng=S_G",
         "Function Form=Equations\nNumber Of Independent Variables=2\nNumber Of Dependent "
         "Variables=2");
  Select("Plane");
  Run("zave.setindep(v, S_V); zave.setdepend(f, S_F); a = 1; b = 3; c = 1; zave.iterate(50)");
  EXPECT_THAT(Each("p"), ElementsAre(Near(2), Near(1), Near(5)));
  EXPECT_EQ(Number("zave.npoints"), 16);
}

TEST_F(Minimiser, SimplexFindsTheMinimumAndStaysInTheDomain) {
  PrepareLine();
  Run("zave.simplex(1)");
  EXPECT_THAT(Each("p"), ElementsAre(Near(kLine.intercept, 1e-5), Near(kLine.slope, 1e-5)));

  // Each row that c passes leaves the sum.
  SetColumn("S_B", {9, 1, 1.4, 1.7, 2, 2.2, 2.4, 2.6});
  Define("Root", "c,d", "d*sqrt(x-c)");
  Select("Root");
  Run("zave.y1$ = S_B; c = 0.99; d = 1; zave.simplex(1)");
  EXPECT_EQ(Number("zave.npoints"), 8);
  EXPECT_LT(Number("c"), 1);
}

TEST_F(Minimiser, FitsAroundAUselessParameterAndNamesIt) {
  PrepareLine();
  Define("Idle", "a,idle,b", "a+b*x");
  Select("Idle");
  Run("zave.y1$ = S_B; a = 1; idle = 7; b = 1; zave.iterate(50)");
  EXPECT_THAT(Each("p"), ElementsAre(Near(kLine.intercept), 7, Near(kLine.slope)));
  EXPECT_EQ(Number("zave.e2"), kMissingValue);
  EXPECT_THAT(asked, ElementsAre(HasSubstr("'idle'")));
}

TEST_F(Minimiser, SaysWhyItCannotFit) {
  const std::pair<const char*, const char*> cases[] = {
      {"a = 0/0; b = 0/0", "Parameter(s) a, b"},
      {"zave.v1 = 0; zave.v2 = 0", "28032"},
      {"zave.datastep = 9", "28033"},
      {"zave.funcformula$ = ln(-a*b*x)", "28033"},
      {"a = 1e160", "28025"},
      {"zave.funcformula$ = x", "28037"},
      {"zave.funcformula$ = a*nothing", "nothing"},
      {"del S_B", "No fitting dataset"},
  };
  for (const auto& [change, reason] : cases) {
    PrepareLine();
    Run(change);
    EXPECT_THAT(ErrorOf("zave.iterate(5)"), HasSubstr(reason)) << change;
  }
  PrepareLine();
  Run("zave.msgprompt = 0; zave.datastep = 9; result = zave.iterate(5)");
  EXPECT_EQ(Number("zave.err"), static_cast<int>(fit::FitError::TooFewPoints));
  EXPECT_EQ(Number("result"), -1);
}

// A formula is evaluated a point at a time, a built-in function a block of points at a time.
TEST_F(Minimiser, StopsWhenTheUserAsks) {
  PrepareLine();
  for (const char* function : {"Straight", "Line"}) {
    Select(function);
    Run("zave.y1$ = S_B; zave.p1 = 1; zave.p2 = 1; zave.begin()");
    coreutil::SetStopRequested(true);
    EXPECT_THROW(core.Objects().Run("zave.iterate", "5"), std::exception);
    coreutil::SetStopRequested(false);
    EXPECT_EQ(Number("zave.err"), static_cast<int>(fit::FitError::Stopped)) << function;
    EXPECT_THAT(Each("p"), ElementsAre(1, 1)) << function;
  }
}

// Stops the fit in the pass over the data that begins its second iteration.
const fit::FitObject* stoppingFit = nullptr;
void StopInTheSecondIteration() {
  const fit::IterationState& state = stoppingFit->iteration;
  if (state.sincePreparation == 2 && state.curRow == 3) coreutil::SetStopRequested(true);
}

// A formula's trials give no normal equations, so each iteration begins with a pass of its own. A
// stop in that pass keeps the values of the last accepted step with their sum of squares, and the
// coefficient of determination of the last pass that went over all the data: that of the start.
TEST_F(Minimiser, AStopWithinAnIterationKeepsWhatTheLastCompletePassFound) {
  PrepareLine();
  Run("zave.iterate(50)");  // a coefficient that the run must not leave
  stoppingFit = static_cast<fit::FitObject*>(core.Fitter().object);
  coreutil::SetStopCheckPump({&StopInTheSecondIteration});
  Run("a = 1; b = 1; zave.mu = 0.001");
  const std::string error = ErrorOf("zave.iterate(50)");
  coreutil::SetStopCheckPump({});
  coreutil::SetStopRequested(false);
  EXPECT_THAT(error, HasSubstr("28030"));
  EXPECT_EQ(Number("zave.niter"), 1);
  double ssr = 0;
  for (std::size_t i = 0; i < kX.size(); ++i) {
    ssr += std::pow(kY[i] - Number("a") - Number("b") * kX[i], 2);
  }
  EXPECT_THAT(Number("zave.ssr"), Near(ssr, 1e-12));
  EXPECT_THAT(Number("zave.cod"), Near(1 - 204.33 / kLine.yy, 1e-12));
  EXPECT_EQ(Number("zave.cor"), 0);
}

// Keeps the helper threads at work for as long as it lives, so that work shared out meanwhile is
// all done on the thread that asks.
class HeldHelpers {
 public:
  HeldHelpers() {
    holder_ = std::jthread([this] { platform::ShareWork(1, &Hold, this); });
    held_.wait(0);
  }
  ~HeldHelpers() {
    released_ = true;
    released_.notify_all();
  }

 private:
  static void Hold(void* context, int) {
    auto* helpers = static_cast<HeldHelpers*>(context);
    ++helpers->held_;
    helpers->held_.notify_all();
    helpers->released_.wait(false);
  }

  std::atomic<int> held_ = 0;
  std::atomic<bool> released_ = false;
  std::jthread holder_;
};

int ThreadCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                        std::filesystem::directory_iterator()));
}

// Stops the fit at the question before a row of its first pass.
int stopBeforeRow = -1;
const fit::FitObject* rowsFit = nullptr;
void StopBeforeTheRow() {
  if (rowsFit->iteration.curRow == stopBeforeRow - 1) coreutil::SetStopRequested(true);
}

// A fit of many points forms its sums on several threads, and gives every value to the same bits
// as on one thread: where every row gives a point, where a row in the middle has a y that is not a
// number or a missing y or x, and where the user stops the first pass part of the way; with a
// built-in function and with the same written as a user's formula, whose differences the core works
// out on its threads.
TEST_F(Minimiser, ManyPointsGiveTheSameBitsOnOneThreadAsOnSeveral) {
  constexpr int kRows = 8 * fit::kSegmentPoints + 77;
  Numbers x(kRows), y(kRows);
  for (int i = 0; i < kRows; ++i) {
    x[i] = 10.0 * i / kRows;
    y[i] = 0.5 + 8 / (2 * std::sqrt(M_PI / 2)) * std::exp(-2 * std::pow((x[i] - 4.5) / 2, 2)) +
           0.1 * std::sin(37.0 * i);
  }
  Define("Peak", "y0,xc,w,A", "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)");
  struct Case {
    const char* what;
    int missingY, stopBefore, missingX = -1;
    double missing = std::nan("");
  } const kCases[] = {{"every row a point", -1, -1},
                      {"a row whose y is not a number", 2 * fit::kSegmentPoints + 5, -1},
                      {"a row without y", 5 * fit::kSegmentPoints + 7, -1, -1, kMissingValue},
                      {"a row without x", -1, -1, 6 * fit::kSegmentPoints + 300, kMissingValue},
                      {"a stop", -1, 3 * fit::kSegmentPoints + 9}};
  std::string function;
  const std::vector<std::string> kValues = {"zave.p1",
                                            "zave.p2",
                                            "zave.p3",
                                            "zave.p4",
                                            "zave.e1",
                                            "zave.e2",
                                            "zave.e3",
                                            "zave.e4",
                                            "zave.ssr",
                                            "zave.chisqr",
                                            "zave.cod",
                                            "zave.niter",
                                            "zave.npoints",
                                            "zave.varcovar(1,4)",
                                            "zave.varcovar(2,3)",
                                            "zave.err"};
  const auto fit = [&](const Case& each) {
    Numbers rowsX = x, rowsY = y;
    if (each.missingY >= 0) rowsY[each.missingY] = each.missing;
    if (each.missingX >= 0) rowsX[each.missingX] = each.missing;
    SetColumn("S_A", rowsX);
    SetColumn("S_B", rowsY);
    Run("zave.func$ = " + function +
        "; zave.y1$ = S_B; zave.x1$ = S_A; y0 = 0.4; xc = 4.4; w = 2.2; A = 7; zave.mu = 0.001");
    stopBeforeRow = each.stopBefore;
    rowsFit = static_cast<fit::FitObject*>(core.Fitter().object);
    if (each.stopBefore >= 0) coreutil::SetStopCheckPump({&StopBeforeTheRow});
    std::ignore = ErrorOf("zave.iterate(30)");
    coreutil::SetStopCheckPump({});
    coreutil::SetStopRequested(false);
    std::vector<std::string> values;
    for (const std::string& value : kValues) {
      values.push_back(fmt::format("{} {:a}", value, Number(value)));
    }
    return values;
  };
  for (const char* name : {"Gauss", "Peak"}) {
    function = name;
    for (const Case& each : kCases) {
      SCOPED_TRACE(testing::Message() << function << ", " << each.what);
      const std::vector<std::string> shared = fit(each);
      EXPECT_GT(ThreadCount(), 1);
      std::vector<std::string> alone;
      {
        const HeldHelpers held;
        alone = fit(each);
      }
      EXPECT_EQ(shared, alone);
    }
  }
  // Weights of 1 change no product, and a weighted pass stays on its thread: its sums, formed as
  // they have always been, are those of the threads, and of the pass where the threads leave it
  // rows that give no point.
  function = "Gauss";
  SetColumn("S_W", Numbers(kRows, 1.0));
  for (const Case& each : kCases) {
    SCOPED_TRACE(testing::Message() << "weighted, " << each.what);
    Run("zave.w$ = S_W; zave.wtype = 4; zave.chisqrerr = 1");
    const std::vector<std::string> weighted = fit(each);
    Run("zave.wtype = 0");
    EXPECT_EQ(fit(each), weighted);
  }
}

// A live fit of many points leaves on the curve on the data, up to the row where the user stopped
// it, the values that a pass row by row writes: those of a weighted pass, which stays on its
// thread, with weights of 1. The first stop cuts the shared rows within a group of segments summed
// side by side, the second after whole groups, whose blocks are evaluated interleaved.
TEST_F(Minimiser, ALiveFitOfManyPointsWritesTheCurveAsAPassRowByRow) {
  constexpr int kRows = 8 * fit::kSegmentPoints + 77;
  Numbers x(kRows), y(kRows);
  for (int i = 0; i < kRows; ++i) {
    x[i] = 10.0 * i / kRows;
    y[i] = 0.5 + 3 * std::exp(-2 * std::pow((x[i] - 4.5) / 2, 2)) + 0.1 * std::sin(37.0 * i);
  }
  SetColumn("S_A", x);
  SetColumn("S_B", y);
  SetColumn("S_W", Numbers(kRows, 1.0));
  Define("Peak", "y0,xc,w,A", "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)");
  const auto curve = [&](const std::string& function, int weighting, int stopBefore) {
    Run("zave.func$ = " + function + "; zave.y1$ = S_B; zave.x1$ = S_A; zave.w$ = S_W; " +
        "zave.wtype = " + std::to_string(weighting) +
        "; y0 = 0.4; xc = 4.4; w = 2.2; A = 7; zave.mu = 0.001; zave.begin()");
    stopBeforeRow = stopBefore;
    rowsFit = static_cast<fit::FitObject*>(core.Fitter().object);
    if (stopBefore >= 0) coreutil::SetStopCheckPump({&StopBeforeTheRow});
    std::ignore = ErrorOf("zave.iterateex(30)");
    coreutil::SetStopCheckPump({});
    coreutil::SetStopRequested(false);
    std::vector<std::string> cells;
    for (double value : Column("YFIT")) cells.push_back(fmt::format("{:a}", value));
    Run("zave.end()");
    return cells;
  };
  for (const char* function : {"Gauss", "Peak"}) {
    for (const int stopBefore : {3 * fit::kSegmentPoints + 9, 6 * fit::kSegmentPoints + 9, -1}) {
      SCOPED_TRACE(testing::Message() << function << ", stop before row " << stopBefore);
      const std::vector<std::string> shared = curve(function, 0, stopBefore);
      EXPECT_EQ(shared.size(), static_cast<std::size_t>(kRows));
      EXPECT_EQ(shared, curve(function, 4, stopBefore));
    }
  }
}

}  // namespace
}  // namespace kavolt::test
