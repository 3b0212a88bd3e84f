#include <cmath>

#include "support/session_test.h"

namespace kavolt {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using testing::StartsWith;

constexpr double M = kMissingValue;

class Stat : public test::SessionTest {
 protected:
  void ExpectResults(std::initializer_list<std::pair<const char*, double>> results,
                     double tolerance = 1e-11) {
    for (const auto& [member, expected] : results) {
      const double allowed = IsMissing(expected) ? 0 : tolerance * std::fabs(expected);
      EXPECT_NEAR(Number(std::string("stat.") + member), expected, allowed) << member;
    }
  }

  void SetPoints(const std::vector<double>& x, const std::vector<double>& y) {
    SetColumn("S_X", x);
    SetColumn("S_Y", y);
    Run("stat.data$ = S_Y; stat.ds.data$ = S_Y");
  }

  void AskForCurves(const std::vector<double>& x) {
    Run("newsheet F X Y UC LP R; stat.fitxdata$ = F_X; stat.fitydata$ = F_Y;"
        "stat.ucldata$ = F_UC; stat.lpldata$ = F_LP; stat.resdata$ = F_R");
    SetColumn("F_X", x);
  }
};

// The expected values of the tests below come from SciPy, or from exact arithmetic.

TEST_F(Stat, DescribesASample) {
  SetPoints({}, {2, 9, M, 4, 4, 5, 7, 1, 16});
  Run("stat.ds.conflev = 0.9; stat.ds.geomean = 1234; stat.ds.percent = 30; stat.ds()");
  ExpectResults({{"ds.sd", 4.7809144373376},
                 {"ds.se", 1.690308509457},
                 {"ds.skew", 1.4327802954396},
                 {"ds.kurt", 2.316125},
                 {"ds.geomean", 4.4765925162939},
                 {"ds.cil", 2.7975776620296},
                 {"ds.testnorm", 0.83548076017275}},
                1e-8);
  ExpectResults({{"ds.size", 8},
                 {"ds.missing", 1},
                 {"ds.sum", 48},
                 {"ds.range", 15},
                 {"ds.ad", 3.5},
                 {"ds.median", 4.5},
                 {"ds.quartl25", 2},
                 {"ds.percentile", 4}});
  Run("stat.ds.interpolate = 1; stat.ds()");
  ExpectResults({{"ds.quartl25", 3}, {"ds.quartl75", 8}, {"ds.geomean", M}});
}

// The rank is n P / 100; a fractional rank rounds up, and a whole one takes its value, or with
// INTERPOLATE the mean with the next.
TEST_F(Stat, PercentilesFollowTheirRules) {
  const struct {
    std::vector<double> values;
    int interpolate;
    double percent, quartile25, quartile50, quartile75, median, percentile;
  } cases[] = {
      {{4, 1, 3, 2}, 0, 10, 1, 2, 3, 2.5, 1},
      {{4, 1, 3, 2}, 1, 50, 1.5, 2.5, 3.5, 2.5, 2.5},
      {{5, 4, 3, 2, 1}, 0, 100, 2, 3, 4, 3, M},
      {{5, 4, 3, 2, 1}, 1, 0, 2, 3, 4, 3, M},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &each - cases);
    SetPoints({}, each.values);
    Run("stat.ds.interpolate = " + std::to_string(each.interpolate) +
        "; stat.ds.percent = " + std::to_string(each.percent) + "; stat.ds()");
    ExpectResults({{"ds.quartl25", each.quartile25},
                   {"ds.quartl50", each.quartile50},
                   {"ds.quartl75", each.quartile75},
                   {"ds.median", each.median},
                   {"ds.percentile", each.percentile}});
  }
}

TEST_F(Stat, DescribesOnlyWhatIsMarkedAndNothingStale) {
  SetPoints({}, {1, 3});
  Run("stat.ds.more = 0; stat.ds.conflev = 0.5; stat.ds.ciu = 1234; stat.ds()");
  ExpectResults({{"ds.ciu", 3}, {"ds.sd", 0}, {"ds.median", 0}});
  Run("stat.ds.more = 1; stat.ds()");
  SetPoints({}, {7});
  Run("stat.ds()");
  ExpectResults({{"ds.median", 7}, {"ds.sd", M}, {"ds.se", M}, {"ds.cil", M}, {"ds.testnorm", M}});
  SetPoints({}, {M, M});
  Run("stat.ds()");
  ExpectResults({{"ds.missing", 2}, {"ds.mean", M}, {"ds.median", M}, {"ds.range", M}});
}

TEST_F(Stat, FitsAWeightedLineAsThePolynomialOfOrderOneDoes) {
  SetPoints({1, 2, 3, M, 5, 8}, {2.1, 3.9, 6.4, 1, 9.7, 16.5});
  SetColumn("S_E", {0.1, 0.2, 0.1, 0, 0.4, 0.5});
  AskForCurves({4, M});
  Run("stat.errbardata$ = S_E; stat.chisqrerr = 1; stat.pr.order = 1");
  for (const char* fit : {"stat.lr()", "stat.pr()"}) {
    Run(fit);
    ExpectResults({{"npts", 5},
                   {"df2", 3},
                   {"sd", 1.5506156661936},
                   {"cod", 0.99573176476347},
                   {"adrsq", 0.99430901968462},
                   {"fvalue", 699.86660264669},
                   {"pvalue", 0.00011850001441042}});
    EXPECT_THAT(Column("F_UC"), ElementsAre(DoubleNear(8.886426163553, 1e-10), M));
    EXPECT_THAT(Column("F_LP"), ElementsAre(DoubleNear(3.36494180633, 1e-10), M));
    EXPECT_NEAR(Number("F_R[6]"), -0.1133825221688, 1e-10);
  }
  ExpectResults({{"lr.a", 0.048351722737427},
                 {"lr.b", 2.0706288499289},
                 {"lr.ase", 0.19844566049645},
                 {"lr.bse", 0.078269872414181},
                 {"lr.ap", 0.82321160803613},
                 {"lr.bp", 0.00011850001441042}});
  ExpectResults({{"pr.a", 0.048351722737427},
                 {"pr.b1", 2.0706288499289},
                 {"pr.ase", 0.19844566049645},
                 {"pr.bse1", 0.078269872414181},
                 {"pr.ap", 0.82321160803613},
                 {"pr.bp1", 0.00011850001441042}});
}

// The points are read where the core keeps them; each row that the core would refuse stays out.
// The rows that count lie on y = 2 x, and the others far off it.
TEST_F(Stat, ALineUsesTheRowsThatTheCoreAnswers) {
  const auto expectLine = [&](int points, const char* what) {
    Run("stat.lr()");
    EXPECT_EQ(Number("stat.npts"), points) << what;
    EXPECT_NEAR(Number("stat.lr.b"), 2, 1e-14) << what;
    EXPECT_NEAR(Number("stat.lr.a"), 0, 1e-13) << what;
  };
  SetPoints({1, 2, 3, 4, 5, 6, 7}, {2, 4, 50, 8, 10, 60, 14});
  Data("S_Y").SetMasked(2, true);
  Data("S_X").SetMasked(5, true);
  expectLine(5, "masked rows");

  SetPoints({1, 2, 3}, {2, 4, 6, 70, 80});
  expectLine(3, "an x column shorter than y");

  SetPoints({1, 2, 3, 4}, {2, 4, 6, 8});
  ASSERT_TRUE(Data("S_Y").SetText(2, "far"));
  ASSERT_EQ(Data("S_Y").Kind(), abi::CellKind::Mixed);
  expectLine(3, "a column that holds text");

  SetPoints({}, {22, 26, 30});
  Data("S_Y").SetImplicitX({.start = 11, .step = 2});
  expectLine(3, "an implicit x");
}

TEST_F(Stat, FitsThroughTheOriginOrWithAGivenSlope) {
  SetPoints({4, 5, 6}, {3, 4, 4});
  Run("stat.chisqrerr = 1; stat.lr(z)");
  ExpectResults({{"lr.a", 0},
                 {"lr.b", 8.0 / 11},
                 {"lr.ase", M},
                 {"lr.ap", M},
                 {"ssto", 41},
                 {"sse", 3.0 / 11},
                 {"cod", 448.0 / 451},
                 {"fvalue", 896.0 / 3}});
  Run("stat.chisqrerr = 0; stat.lr.b = 0.5; stat.lr(B)");
  ExpectResults({{"lr.a", 7.0 / 6}, {"lr.ase", 1 / std::sqrt(3)}, {"lr.bse", M}, {"lr.bp", M}});

  // One point fixes the line in these modes.
  SetPoints({2}, {3});
  Run("stat.lr(z)");
  ExpectResults({{"lr.b", 1.5}, {"lr.a", 0}, {"r", 1}, {"adrsq", 1}});
  Run("stat.lr.b = -2; stat.lr(b)");
  ExpectResults({{"lr.a", 7}, {"r", -1}, {"sd", M}});
  SetPoints({0}, {3});
  EXPECT_EQ(Run("stat.lr(z)"), "sum of x values is zero!\n");
  ExpectResults({{"lr.b", M}, {"r", M}});
}

// Neither equal x nor equal y keep a line through the origin from being judged.
TEST_F(Stat, FitsThroughTheOriginWhatIsLevelOrUpright) {
  SetPoints({1, 2, 3}, {5, 5, 5});
  Run("stat.lr(z)");
  ExpectResults({{"lr.b", 15.0 / 7}, {"sse", 75.0 / 7}, {"cod", 6.0 / 7}, {"fvalue", 12}});
  SetPoints({2, 2, 2}, {3, 5, 4});
  Run("stat.lr(z)");
  // With two degrees of freedom the tail of t is 1 - t / sqrt(t^2 + 2).
  ExpectResults({{"lr.b", 2},
                 {"sse", 2},
                 {"cod", 48.0 / 50},
                 {"fvalue", 48},
                 {"pvalue", 1 - std::sqrt(48.0 / 50)}});
}

// Many points, far from zero and with rows left out, are summed in parts that must join without
// losing the digits of the spread. y = 3 + 2x + d with d = +h, -h, ... has a known line: the
// deviations move the slope by -h s n/2 / Sxx, with Sxx = s^2 n (n^2 - 1) / 12 for x = x0 + s i.
TEST_F(Stat, ALineThroughManyPointsFarFromZeroKeepsItsDigits) {
  constexpr int kPoints = 20'000;
  // Powers of two, so that every x and y is exact and the spread is 2^-46 of the values.
  const double kFrom = std::ldexp(1, 20), kStep = std::ldexp(1, -26), kH = std::ldexp(1, -30);
  std::vector<double> x, y;
  for (int i = 0; i < kPoints; ++i) {
    x.push_back(kFrom + kStep * i);
    y.push_back(3 + 2 * x.back() + (i % 2 == 0 ? kH : -kH));
  }
  x.insert(x.begin() + 7'000, M);
  y.insert(y.begin() + 7'000, 1);
  SetPoints(x, y);
  Run("stat.lr()");
  const double n = kPoints, sxx = kStep * kStep * n * (n * n - 1) / 12;
  const double slope = 2 - kH * kStep * n / 2 / sxx;
  ExpectResults(
      {{"npts", n}, {"xmean", kFrom + kStep * (n - 1) / 2}, {"sxx", sxx}, {"lr.b", slope}}, 1e-14);
  std::ranges::fill(x, kFrom);
  x[7'000] = M;
  SetPoints(x, y);
  EXPECT_EQ(Run("try stat.lr()"), "The X coordinates have the same value!\n");
}

// The scatter is 2^-51 of the values and its mean a third of it, which no binary number holds:
// a line through means rounded to long double moves by more than a millionth of the scatter.
// The larger set is summed in several parts, which must join without losing those digits.
TEST_F(Stat, TheScatterOfALineFarFromZeroKeepsItsDigits) {
  for (const int thirds : {10'001, 100'001}) {
    const int points = 3 * thirds;
    const double kFrom = std::ldexp(1, 20), kStep = std::ldexp(1, -26), kH = std::ldexp(1, -30);
    std::vector<double> x, y;
    for (int i = 0; i < points; ++i) {
      x.push_back(kFrom + kStep * i);
      y.push_back(3 + 2 * x.back() + (i % 3 == 0 ? kH : -kH));
    }
    SetPoints(x, y);
    Run("stat.lr()");
    // About their means the offsets are 4/3, -2/3 and -2/3 of kH, and each three of them rise
    // with x by -2 kH kStep.
    const double n = points, sxx = kStep * kStep * n * (n * n - 1) / 12;
    const double rise = -2 * thirds * kH * kStep;
    const double sse = 8 * thirds * kH * kH / 3 - rise * rise / sxx;
    SCOPED_TRACE(points);
    ExpectResults({{"ymean", 3 + 2 * (kFrom + kStep * (n - 1) / 2) - kH / 3},
                   {"lr.b", 2 + rise / sxx},
                   {"sse", sse},
                   {"sd", std::sqrt(sse / (n - 2))}},
                  1e-13);
  }
}

// A line over the rows of a range is summed in the core's own cells, unless the residuals are
// written, which may move them; then the points are copied first. Both give every digit alike,
// and alike to the same rows on their own.
TEST_F(Stat, ALineReadInPlaceIsTheLineOfTheSameRowsCopied) {
  constexpr int kRows = 150'001, kFirst = 7;
  std::vector<double> x, y;
  for (int i = 0; i < kRows; ++i) {
    x.push_back(1e3 + std::sin(i));
    y.push_back(-2e5 + 0.25 * x.back() + std::cos(3.0 * i));
  }
  const char* const kResults[] = {"lr.a", "lr.b",  "lr.ase", "lr.bse", "sse", "ssr",    "ssto",
                                  "sxx",  "xmean", "ymean",  "r",      "sd",  "wtotal", "npts"};
  const auto results = [&] {
    Run("stat.lr()");
    std::vector<double> values;
    for (const char* member : kResults) values.push_back(Number(std::string("stat.") + member));
    return values;
  };
  SetPoints(x, y);
  ASSERT_TRUE(Data("S_Y").SetRows({kFirst, kRows}));
  const auto inPlace = results();
  EXPECT_EQ(inPlace.back(), kRows - kFirst);

  Run("newsheet R A; stat.resdata$ = R_A");
  EXPECT_EQ(results(), inPlace);
  EXPECT_NEAR(Column("R_A")[kFirst], y[kFirst] - Number("stat.lr.a + stat.lr.b * S_X[8]"), 1e-9);

  Run("stat.resdata$ = \"\"");
  SetPoints({x.begin() + kFirst, x.end()}, {y.begin() + kFirst, y.end()});
  EXPECT_EQ(results(), inPlace);
}

TEST_F(Stat, ResultsDoNotDependOnTheUnits) {
  SetPoints({1e-30, 2e-30, 3e-30, 4e-30}, {1e-25, 3e-25, 2e-25, 4e-25});
  Run("stat.chisqrerr = 1; stat.pr.order = 1");
  for (const char* fit : {"stat.lr()", "stat.pr()"}) {
    Run(fit);
    ExpectResults({{"r", 0.8}, {"mse", 0.9e-50}, {"fvalue", 32.0 / 9}, {"pvalue", 0.2}});
  }
}

TEST_F(Stat, ALineWithoutScatterHasNoTestsAndNoOldBands) {
  AskForCurves({10});
  SetPoints({1, 2, 4}, {4, 7, 13});
  Run("stat.lr()");
  ExpectResults({{"lr.b", 3}, {"lr.bse", 0}, {"r", 1}, {"fvalue", M}, {"adrsq", M}});
  EXPECT_THAT(Column("F_UC"), ElementsAre(31));
  SetPoints({1, 2}, {5, 3});
  Run("stat.lr()");
  ExpectResults({{"lr.a", 7}, {"r", -1}, {"sd", M}});
  EXPECT_THAT(Column("F_Y"), ElementsAre(-13));
  EXPECT_THAT(Column("F_UC"), ElementsAre(M));
  SetPoints({1, 1}, {5, 3});
  EXPECT_EQ(Run("stat.lr()"), "Two points have the same x values.\n");
}

TEST_F(Stat, PolynomialBandsAreTheSameForYearsAsForSmallNumbers) {
  AskForCurves({});
  std::vector<double> bands[2];
  for (int pass : {0, 1}) {
    const double from = 2000 * pass;
    std::vector<double> x;
    for (int i = 0; i < 9; ++i) x.push_back(from + i);
    SetPoints(x, {3, 1, 4, 1, 5, 9, 2, 6, 5});
    SetColumn("F_X", {from - 1, from + 2.5});
    Run("stat.pr.order = 5; stat.pr()");
    bands[pass] = Column("F_UC");
  }
  EXPECT_THAT(bands[1], Pointwise(DoubleNear(1e-9), bands[0]));
}

TEST_F(Stat, PolynomialsAtTheEdges) {
  SetPoints({0, 1, 2, 3}, {1, 2, 5, 10});
  Run("stat.pr.order = 2; stat.pr()");
  ExpectResults({{"pr.a", 1}, {"pr.b2", 1}, {"r", 1}, {"mse", 1e-20}});
  EXPECT_NEAR(Number("stat.pr.b1"), 0, 1e-15);

  // As many coefficients as points leave nothing to judge them by.
  Run("stat.pr.order = 3; stat.pr()");
  ExpectResults({{"df2", 0},
                 {"sd", 0},
                 {"mse", 1e-20},
                 {"fvalue", 0},
                 {"adrsq", M},
                 {"pvalue", M},
                 {"pr.bse1", 0},
                 {"pr.bp3", 0}});

  // Order 0 is the weighted mean, which has no bands.
  SetColumn("S_E", {1, 2, 2, 1});
  AskForCurves({1.5});
  Run("stat.errbardata$ = S_E; stat.pr.order = 0");
  EXPECT_THAT(ErrorOf("stat.pr()"), StartsWith("stat.pr: error 600"));
  EXPECT_EQ(Run("stat.listerr()").substr(0, 33), "StatPR\t600\nStatPR\t602\nStatPR\t606\n");
  ExpectResults({{"pr.a", (1 + 2 / 4.0 + 5 / 4.0 + 10) / 2.5}, {"fvalue", M}});
}

TEST_F(Stat, MultipleRegressionStartsAtTheLatestColumn) {
  SetColumn("S_A", {9, 9, 1, 2, 3, 4, 6});
  SetColumn("S_B", {9, 9, 2, 1, M, 3, 5});
  SetColumn("S_Y", {0, 0, 0, 0, 0, 0, 0});
  for (int row = 0; row < 7; ++row) {
    const double a = Number("S_A[" + std::to_string(row + 1) + "]");
    const double b = Number("S_B[" + std::to_string(row + 1) + "]");
    Data("S_Y").SetNumber(row, 1 + 2 * a - 3 * b);
  }
  Data("S_A").SetRows({2, 7});
  Run("newsheet F R; stat.resdata$ = F_R; stat.worksheet$ = S; stat.mr.ydata$ = Y;"
      "stat.mr.xdata1$ = A; stat.mr.xdata2$ = B; stat.mr()");
  ExpectResults({{"npts", 4}, {"mr.a", 1}, {"mr.b1", 2}, {"mr.b2", -3}}, 1e-12);
  // Row 2 is where the fit starts; row 4 lacks a regressor.
  EXPECT_THAT(Column("F_R"), ElementsAre(DoubleNear(0, 1e-12), DoubleNear(0, 1e-12), M,
                                         DoubleNear(0, 1e-12), DoubleNear(0, 1e-12)));
}

TEST_F(Stat, ResetRestoresTheDefaults) {
  SetPoints({1, 2, 4}, {1, 3, 2});
  Run("stat.conflevel = 0.5; stat.apparent = 0; stat.ds.more = 0; stat.lr()");
  Run("stat.reset()");
  ExpectResults({{"conflevel", 0.95},
                 {"r", M},
                 {"cod", M},
                 {"adrsq", M},
                 {"fvalue", M},
                 {"pvalue", M},
                 {"sd", 0},
                 {"apparent", 1},
                 {"ds.more", 1},
                 {"lr.b", 0}});
  EXPECT_EQ(Text("stat.data"), "");
}

TEST_F(Stat, AVectorIsClearedOnlyByZero) {
  SetPoints({1, 2, 4}, {1, 3, 2});
  Run("stat.pr.order = 1; stat.pr(); stat.df = 5; stat.pr.bse = 7");
  ExpectResults({{"df1", 1}, {"df3", 2}, {"pr.b1", 3.0 / 14}});
  Run("stat.df = 0; stat.pr.b = 0");
  ExpectResults({{"df1", 0}, {"df3", 0}, {"pr.b1", 0}, {"pr.bse1", std::sqrt(3.0 / 14)}});
}

TEST_F(Stat, FitsSeveralRegressorsOnCompleteRows) {
  SetColumn("S_Y", {1, 4, 2, 100, 8, 7, 12});
  SetColumn("S_A", {1, 2, 3, 4, 5, 6, 7});
  SetColumn("S_B", {2e9, 1e9, 5e9, M, 3e9, 8e9, 4e9});
  AskForCurves({});
  Run("stat.worksheet$ = S; stat.mr.ydata$ = Y; stat.mr.xdata1$ = A; stat.mr.xdata2$ = B;"
      "stat.chisqrerr = 1; stat.mr()");
  ExpectResults({{"npts", 6},
                 {"mr.numx", 2},
                 {"mr.a", 0.23794808405439},
                 {"mr.b2", -7.9233621755253e-10},
                 {"mr.ase", 0.50152014232739},
                 {"mr.bse2", 1.2613307559925e-10},
                 {"mr.bp1", 0.00053188084869599},
                 {"pvalue", 0.0011182518357611}},
                1e-9);
  EXPECT_EQ(Number("F_R[4]"), M);

  Run("for (i=1; i<=7; i+=1) S_B[i] = 0.1*S_A[i] + 0.7");
  EXPECT_THAT(ErrorOf("stat.mr()"), StartsWith("stat.mr: error 704"));
  ExpectResults({{"mr.b1", M}, {"r", M}});
}

TEST_F(Stat, ATenthRegressorIsFittedButNotStored) {
  Run(R"(newsheet S Y C1 C2 C3 C4 C5 C6 C7 C8 C9 C10
         stat.worksheet$ = S; stat.mr.ydata$ = Y
         for (i=1; i<=20; i+=1) S_Y[i] = 0
         for (j=1; j<=10; j+=1) {
           stat.mr.xdata$(j)$ = C$(j)
           for (i=1; i<=20; i+=1) { S_C$(j)[i] = sin(i*j); S_Y[i] += j*sin(i*j) }
         }
         stat.mr())");
  ExpectResults({{"mr.b1", 1}, {"mr.b9", 9}, {"r", 1}, {"lasterrid()", 200}}, 1e-9);
}

TEST_F(Stat, BadInputGivesItsCode) {
  SetPoints({2, 2, 2}, {1, 2, 4});
  SetColumn("S_E", {1, 0, 1});
  SetColumn("S_One", {1});
  SetColumn("S_None", {});
  const std::pair<const char*, int> cases[] = {
      {"stat.ds()", 1000},
      {"stat.lr()", 801},
      {"stat.data$ = S_None; stat.lr()", 802},
      {"stat.data$ = S_One; stat.lr()", 804},
      {"stat.data$ = S_Y; stat.lr()", 804},
      {"stat.data$ = S_Y; stat.errbardata$ = S_E; stat.lr()", 803},
      {"stat.data$ = S_Y; stat.errbardata$ = S_Typo; stat.pr()", 604},
      {"stat.data$ = S_X; stat.fitxdata$ = S_X; stat.lr()", 800},
      {"stat.data$ = S_Y; stat.pr.order = 1; stat.pr()", 704},
      {"stat.data$ = S_Y; stat.pr.order = 3; stat.pr()", 705},
      {"stat.pr.order = 10; stat.pr()", 606},
      {"stat.lr(q)", 901},
      {"stat.mr()", 1801},
      {"stat.mr.xdata31$ = X; stat.mr()", 200},
      {"x = stat.df10", 200},
      {"stat.name(1)", 306},
  };
  for (const auto& [script, code] : cases) {
    Run("stat.reset()");
    EXPECT_THAT(ErrorOf(script), testing::HasSubstr(": error " + std::to_string(code))) << script;
    EXPECT_EQ(core.Host().Send(abi::Request::ExchangeScaleMode), 0) << script;
  }
}

TEST_F(Stat, TheWorksheetUpdateIsAlwaysDeclined) {
  using Update = std::uint32_t(abi::Word, abi::Word, abi::Word, abi::Word, abi::Word);
  Update* update = core.Plugin("statobj").Find<Update>("WKS_Update");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update(0, 0, 0, 0, 0), 0xEDCBABCDu);
  EXPECT_EQ(update(1, -1, 7, 12299, 1 << 20), 0xEDCBABCDu);
}

TEST_F(Stat, MakesAGridAndFreshNames) {
  AskForCurves({9, 9, 9, 9, 9, 9, 9});
  Run("stat.makex.fitnpts = 5; stat.makex.fitx2 = 10; stat.makex.margin = 10; stat.makex()");
  EXPECT_THAT(Column("F_X"), ElementsAre(-1, 2, 5, 8, 11));
  Run("stat.makex.fitx1 = 10; stat.makex.fitx2 = 0; stat.makex()");
  EXPECT_THAT(Column("F_X"), ElementsAre(11, 8, 5, 2, -1));
  Run("stat.makex.fitnpts = 1; stat.makex()");
  EXPECT_THAT(Column("F_X"), ElementsAre(11));
  EXPECT_FALSE(ErrorOf("stat.makex.fitnpts = 0; stat.makex()").empty());
  EXPECT_EQ(Run("newsheet mydata1; stat.name(1, my_data_x, A, B); type $(stat.name.data2$)"),
            "MYDATA2_B\n");
  EXPECT_EQ(Run("stat.name(0, my_data_x, A); type $(stat.name.worksheet$) $(stat.name.data1$)"),
            "MYDATA MYDATA_A\n");
}

}  // namespace
}  // namespace kavolt
