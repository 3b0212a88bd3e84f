#include "fit_fixture.h"

namespace kavolt::test {
namespace {

class Output : public FitTest {
 protected:
  void FitLine(const std::string& more = "") {
    PrepareLine(more);
    Run("zave.iterate(50)");
  }

  // Every point of the dataset lies on the function, at the x values that the core gives it.
  void ExpectCurve(const std::string& name, const Numbers& x,
                   const std::function<double(double)>& f) {
    ASSERT_EQ(Data(name).Rows().end, std::ssize(x)) << name;
    for (int row = 0; row < std::ssize(x); ++row) {
      EXPECT_THAT(Data(name).X(row), Near(x[row])) << name << row;
      EXPECT_THAT(Data(name).Number(row), Near(f(x[row]), 1e-6)) << name << row;
    }
  }

  std::string Plots() { return Run("layer -c; type %Z"); }

  static double Line(double x) { return kLine.At(x); }
  static double HalfWidth(double t, double x, double scatter = 0) {
    return t * std::sqrt(kLine.variance * (kLine.Leverage(x) + scatter));
  }
};

TEST_F(Output, FitMakesACurveInAWorksheetOfItsOwn) {
  PrepareLine();
  Run("zave.xpoints = 3; zave.fit(50)");
  ExpectCurve("ZAVE1_B", {1, 4.5, 8}, Line);
  EXPECT_EQ(Data("ZAVE1_B").label, "Straight fit of S_B");
  EXPECT_EQ(Plots(), "S_B YFIT ZAVE1_B\n");
  Run("zave.xbegin = -2; zave.fit(1)");
  ExpectCurve("ZAVE2_B", {-2, 3, 8}, Line);
  EXPECT_THAT(ErrorOf("zave.xpoints = 1; zave.fit(1)"), HasSubstr("at least 2 points"));
}

TEST_F(Output, CurvesCanShareTheDatasWorksheet) {
  FitLine("[CONTROLS]\nCurve Point Spacing=Same X as Fitting Data");
  Run("zave.createcurves(F); zave.pred = 0.99; zave.createcurves(P); zave.createcurves(C)");
  ExpectCurve("S_B1", kX, Line);
  ExpectCurve("S_UPL", kX, [](double x) { return Line(x) + HalfWidth(kT99, x, 1); });
  ExpectCurve("S_LCL", kX, [](double x) { return Line(x) - HalfWidth(kT95, x); });
  EXPECT_EQ(Data("S_UPL").label, "Upper 0.99 Prediction Limit");
}

TEST_F(Output, MakeFillsNamedDatasetsInEachXMode) {
  FitLine();
  SetColumn("T_X", {20, 30});
  Run("zave.xbegin = 0; zave.xend = 1; zave.xstep = 5; zave.xpoints = 3; zave.funcx$ = T_X");
  const Numbers x[] = {kX, {0, 5, 10}, {20, 30}, {}, {1, 4.5, 8}, {0, 0.5, 1}};
  for (int mode : {0, 1, 2, 5, 4}) {
    Run(fmt::format("zave.make(F, {0}, curve{0})", mode));
    ExpectCurve(fmt::format("CURVE{}", mode), x[mode], Line);
  }

  SetColumn("S_Half", {});
  Run("zave.xmode = 0; zave.pred = 0.99; zave.predcol$ = S_Half; zave.make(P); zave.makecurve(C)");
  ExpectCurve("S_Half", kX, [](double at) { return HalfWidth(kT99, at, 1); });
  ExpectCurve("S_UCONF", kX, [](double at) { return Line(at) + HalfWidth(kT95, at); });
  EXPECT_THAT(ErrorOf("zave.xmode = 1; zave.xstep = 0; zave.makecurve(F)"), HasSubstr("XSTEP"));
}

// The bands of a function that gives its derivatives are those of the textbook, t s sqrt(g'Cg) for
// the gradient g of the fitted value, even near the peak, where a difference is far off.
TEST_F(Output, ThePeaksBandsFollowItsOwnDerivatives) {
  constexpr double kT95 = 2.0261924630291093;  // two-sided, 37 degrees of freedom
  SetRipplingPeak();
  Run("zave.func$ = Gauss; zave.y1$ = P_B; zave.x1$ = P_A; y0 = 1; xc = 8; w = 2; A = 30");
  Run("zave.iterate(100); zave.makecurve(C)");
  const Numbers p = Each("p");
  const double scale = std::sqrt(Number("zave.chisqr"));
  for (int row = 0; row < 41; ++row) {
    const double x = Data("P_A").Number(row);
    const double u = (x - p[1]) / p[2];
    const double slope = p[3] * std::exp(-2 * u * u) / (1.253314137316 * p[2] * p[2]);
    const Numbers gradient = {1, slope * 4 * u, slope * (4 * u * u - 1),
                              Peak(x, {0, p[1], p[2], 1})};
    double variance = 0;
    for (int k = 0; k < 4; ++k) {
      for (int l = 0; l < 4; ++l) {
        variance +=
            gradient[k] * Number(fmt::format("zave.varcovar({},{})", k + 1, l + 1)) * gradient[l];
      }
    }
    const double half = kT95 * scale * std::sqrt(variance);
    EXPECT_THAT(Data("P_UCONF").Number(row), Near(Peak(x, p) + half, 1e-9)) << x;
    EXPECT_THAT(Data("P_UCONF").Number(row) - Data("P_LCONF").Number(row), Near(2 * half, 1e-8))
        << x;
  }
}

// A built-in function that serves blocks makes a curve a run of rows at a time. Each point is
// still the function's value at its own x, a row without x has none, and runs join without a gap.
TEST_F(Output, ABuiltInCurveOverManyRowsHoldsTheFunctionsValues) {
  const auto gauss = [](double x) {
    return 0.5 +
           4 / (1.5 * std::sqrt(std::acos(-1.0) / 2)) * std::exp(-2 * std::pow((x - 3) / 1.5, 2));
  };
  constexpr int kRows = 700;  // more than two runs
  constexpr int kWithoutX = 300;
  Numbers x(kRows);
  for (int i = 0; i < kRows; ++i) x[i] = 0.01 * i;
  Numbers y = Tabulate(x, gauss);
  x[kWithoutX] = kMissingValue;
  SetColumn("S_A", x);
  SetColumn("S_B", y);
  Run("zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A; y0 = 0.5; xc = 3; w = 1.5; A = 4");
  Run(
      fmt::format("zave.funcx$ = S_A; zave.xbegin = 0; zave.xstep = 0.01; zave.xpoints = {}; "
                  "zave.begin(); zave.iterate(0)",
                  kRows));
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    Run(fmt::format("zave.make(F, {0}, curve{0})", mode));
    const auto& curve = Data(fmt::format("CURVE{}", mode));
    ASSERT_EQ(curve.Rows().end, kRows);
    for (int row = 0; row < kRows; ++row) {
      const bool hasX = mode == 1 || row != kWithoutX;
      const double expected = hasX ? gauss(0.01 * row) : kMissingValue;
      EXPECT_THAT(curve.Number(row), Near(expected, 1e-12)) << row;
    }
  }
}

// A peak on 700 rows, more than two runs of a pass, of which one has no x and one no y.
class CurveOnData : public Output {
 protected:
  static constexpr int kRows = 700;
  static constexpr int kWithoutX = 300, kWithoutY = 400;

  CurveOnData() {
    for (int i = 0; i < kRows; ++i) {
      x[i] = 0.01 * i;
      y[i] = Gauss(x[i], kStart) + 0.01 * std::sin(97 * x[i]);
    }
    x[kWithoutX] = y[kWithoutY] = kMissingValue;
    SetColumn("S_A", x);
    SetColumn("S_B", y);
  }

  // Built in, the function serves blocks. The same peak as a user's formula, or as compiled code,
  // is evaluated by the core a row at a time.
  enum class Form { BuiltIn, Formula, Compiled };
  static constexpr Form kForms[] = {Form::BuiltIn, Form::Formula, Form::Compiled};

  void Prepare(Form form) {
    const char* name = "Gauss";
    if (form == Form::Formula) {
      Define(name = "MyGauss", "y0,xc,w,A", kPeak);
    } else if (form == Form::Compiled) {
      Define(name = "MyCompiledGauss", "y0,xc,w,A", std::string("y = ") + kPeak,
             "[COMPILE FUNCTION]\nCompile=1", "Function Form=Equations");
    }
    Run(
        fmt::format("zave.func$ = {}; zave.y1$ = S_B; zave.x1$ = S_A; y0 = 0.5; xc = 3; w = 1.5; "
                    "A = 4",
                    name));
  }

  static double Gauss(double x, const Numbers& p) {
    return p[0] + p[3] / (p[2] * std::sqrt(std::acos(-1.0) / 2)) *
                      std::exp(-2 * std::pow((x - p[1]) / p[2], 2));
  }

  // The function at the parameters `p` in the rows before `end`, and nothing after them.
  void ExpectCurve(const Numbers& p, int end = kRows) {
    const auto& curve = Data("YFIT");
    for (int row = 0; row < kRows; ++row) {
      const bool hasValue = row < end && row != kWithoutX;
      EXPECT_THAT(curve.Number(row), Near(hasValue ? Gauss(x[row], p) : kMissingValue, 1e-12))
          << row;
    }
  }

  static constexpr char kPeak[] = "y0+A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)";
  static inline const Numbers kStart = {0.5, 3, 1.5, 4};
  Numbers x = Numbers(kRows), y = Numbers(kRows);
};

// A function that the core evaluates row by row sends its live values to the curve a run at a
// time once the core has told that it reads only variables. Compiled code keeps its parameters
// bound for the whole pass, and sees each step of the numeric derivatives.
TEST_F(CurveOnData, HasTheFunctionWhereverThereIsX) {
  Numbers builtInFit;
  for (const Form form : kForms) {
    SCOPED_TRACE(static_cast<int>(form));
    Prepare(form);
    Run("zave.begin(); zave.iterate(0)");
    ExpectCurve(kStart);
    double squares = 0;
    for (int row = 0; row < kRows; ++row) {
      if (row != kWithoutX && row != kWithoutY)
        squares += std::pow(y[row] - Gauss(x[row], kStart), 2);
    }
    EXPECT_THAT(Number("zave.chisqr"), Near(squares / (kRows - 2 - 4), 1e-9));

    Run("zave.iterateex(20)");
    const Numbers fit = Each("p");
    ExpectCurve(fit);
    if (form == Form::BuiltIn) builtInFit = fit;
    for (std::size_t i = 0; i < fit.size(); ++i) {
      EXPECT_THAT(fit[i], Near(builtInFit[i], 1e-6)) << i;  // the same fit, whatever the form
    }
    Run("zave.end()");
  }
}

// Rows where a formula has no value give no point, and their live value is missing. A formula that
// reads only variables gives the same, to the last bit, by runs of rows as the same formula that
// asks the core for a size, and so is evaluated row by row; the last two rows have no y, and the
// core's x is left at the last row as well.
TEST_F(CurveOnData, AFormulaWithoutAValueAtSomeRowsLeavesThemOut) {
  constexpr int kFirstWithValue = 200;  // x = 2
  constexpr int kFirstWithoutY = kRows - 2;
  Run(fmt::format("S_B[{}] = 0/0; S_B[{}] = 0/0", kRows - 1, kRows));
  double squares = 0;
  int points = 0;
  for (int row = kFirstWithValue; row < kFirstWithoutY; ++row) {
    if (row == kWithoutX || row == kWithoutY) continue;
    squares += std::pow(y[row] - 1.5 * std::sqrt(x[row] - 2), 2);
    ++points;
  }
  Define("Root", "a", "a*sqrt(x-2)");
  Define("RootBySize", "a", "a*sqrt(x-2) + 0*size(S_A)");
  std::vector<Numbers> passes;  // the chi-square and the curve on the data of each
  for (const char* function : {"Root", "RootBySize"}) {
    SCOPED_TRACE(function);
    Run(
        fmt::format("zave.func$ = {}; zave.y1$ = S_B; zave.x1$ = S_A; a = 1.5; zave.begin(); "
                    "zave.iterate(0)",
                    function));
    EXPECT_THAT(Number("zave.chisqr"), Near(squares / (points - 1), 1e-9));
    const auto& curve = Data("YFIT");
    Numbers& seen = passes.emplace_back(Numbers{Number("zave.chisqr"), Number("x")});
    for (int row = 0; row < kRows; ++row) {
      const bool hasValue = row >= kFirstWithValue && row != kWithoutX;
      EXPECT_THAT(curve.Number(row),
                  Near(hasValue ? 1.5 * std::sqrt(x[row] - 2) : kMissingValue, 1e-12))
          << row;
      seen.push_back(curve.Number(row));
    }
    Run("zave.end()");
  }
  EXPECT_EQ(passes[0], passes[1]);
}

// The session's first pass writes the curve that making it would write again, unless the function
// may keep values of its own from one point to the next, as this script does.
TEST_F(CurveOnData, AScriptThatKeepsAValueIsEvaluatedAgainForTheCurve) {
  Define("Counter", "a", "n = n + 1; y = a + n", "", "Function Form=Y-Script");
  Run("n = 0; zave.func$ = Counter; zave.y1$ = S_B; zave.x1$ = S_A; a = 0; zave.begin()");
  const auto& curve = Data("YFIT");
  EXPECT_GT(curve.Number(0), kRows - 1);  // after the pass's evaluations
  EXPECT_EQ(curve.Number(kRows - 1), Number("n"));
}

// Stands between the fitter and the core, and from a given question on answers that the user has
// asked to stop.
struct StopFrom {
  static abi::Word Answer(abi::Word context, std::int32_t request, abi::Word argument,
                          abi::Word data) {
    if (request == std::int32_t(abi::Request::StopRequested)) return ++asked >= stopAt;
    return core(context, request, argument, data);
  }
  static inline abi::HostCallback core;
  static inline int asked = 0;
  static inline int stopAt = std::numeric_limits<int>::max();
};

// The session's first pass writes the curve as it goes: a stop leaves it written up to the row
// where the question was answered, and the rows after it as they were. A stop while the curve is
// then made leaves every row as the pass wrote it.
TEST_F(CurveOnData, AStopLeavesTheRowsBeforeItWritten) {
  StopFrom::core = core.Host().Callback();
  auto* entry = core.Plugin("curvefit").Find<abi::FitDispatchEntry>("ScrivelFit");
  constexpr int kInit = 1;
  Run("zave.init()");  // the script's object, whose fitter is then made anew through the stand-in
  entry(core.Host().Context(), kInit, 0, nullptr, &StopFrom::Answer);
  constexpr int kPastTwoRuns = 2 * 256 + 7;
  for (const Form form : kForms) {
    Prepare(form);
    for (const int stop : {kWithoutY + 2, kPastTwoRuns, kRows + 10}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(form) << ' ' << stop);
      StopFrom::asked = 0;
      StopFrom::stopAt = stop + 1;  // the question before row `stop`, of the pass or the curve
      Run("zave.begin()");
      ExpectCurve(kStart, std::min(stop, kRows));
      Run("zave.end()");
    }
  }
  StopFrom::stopAt = std::numeric_limits<int>::max();
}

TEST_F(Output, ResidualsAreMissingWhereTheDataAre) {
  FitLine();
  Run("S_B[2] = 0/0; zave.residuals()");
  EXPECT_THAT(Column("S_residue")[0], Near(kY[0] - Line(1), 1e-5));
  EXPECT_EQ(Column("S_residue")[1], kMissingValue);
}

TEST_F(Output, EndReportsAndTidiesUp) {
  FitLine("[FITTING PARAMETERS]\nNames=a,b\nNumber Of Significant Digits=3,2");
  const std::string results = Run("type $(zave.chisqr)\t$(zave.cod)");
  const std::string rule = '(' + std::string(40, '-') + ")\n";
  EXPECT_EQ(Run("type.redirection = 5; zave.end()"),
            "Data: S_B\nModel: Straight\nWeighting: \ny\tNo weighting\n  \nChi^2/DoF\tR^2\t\n" +
                rule + results.substr(0, results.size() - 1) + "\t\n" + rule +
                "  \n  \nParameter\tValue\tError\n" + rule + "a\t1.06\t0.181\nb\t2\t0.036\n" +
                rule);
  EXPECT_EQ(Number("type.redirection"), 5);
  EXPECT_EQ(Number("zave.status"), 0);
  EXPECT_EQ(Plots(), "S_B ZAVE1_B\n");
  EXPECT_THAT(
      core.GetProject().ActiveLayer()->labels["FIT.P"],
      testing::AllOf(testing::StartsWith("Data: S_B\r\n"), HasSubstr("b\t2\t\\(177)0.036\r\n")));

  EXPECT_EQ(Run("zave.end(); zave.report(9)"), "");
  EXPECT_EQ(Number("exist(ZAVE2)"), 0);
  EXPECT_THAT(Run("zave.w$ = S_A; zave.wtype = 3; zave.pasteparams(R)"),
              HasSubstr("y\tw = 1/(s_a)^2\n"));
}

TEST_F(Output, ScriptsRunAtTheEventsOfASession) {
  PrepareLine(
      "[CONTROLS]\nInitialization Scripts=On\nScripts After Fitting=On\n"
      "[INITIALIZATIONS]\ntype before\n[AFTER FITTING]\ntype after\n"
      "[Parameters Initialization]\nb = 5\n[COMPILE FUNCTION]\nCompile Parameters "
      "Initialization=0");
  EXPECT_EQ(Run("zave.iterate(1); zave.end(15)\n[EndIterate]\ntype step $(b == 5)\n"
                "[EndFit]\ntype end\n[QuitFit]\ntype quit"),
            "before\nstep 1\nstep 0\nend\nafter\nquit\n");
  EXPECT_EQ(Run("zave.begin(); type $(zave.status)\n[EndIterate]\ntry zave.init(); try zave.func$ "
                "= Gauss"),
            "before\n1\n");
  EXPECT_EQ(Text("zave.func$"), "Straight");
}

TEST_F(Output, ParametersAndCovarianceGoToWindows) {
  FitLine();
  Run("zave.paramwks()");
  EXPECT_THAT(Texts("Parameters_Name"), ElementsAre("a", "b"));
  EXPECT_EQ(Column("Parameters_Error"), Each("e"));
  Run("win -t matrix matrix M; matrix -ps dim 2 2; zave.covar$ = M; zave.v1 = 0; zave.make(V)");
  EXPECT_THAT(Column("M"),
              ElementsAre(kMissingValue, kMissingValue, kMissingValue, Near(1 / 204.0, 1e-6)));
}

// A data folder must not replace the fitter's own script; a user's script still finds it there.
TEST_F(Output, TheFittersScriptComesFromItsOwnFolders) {
  FitLine();
  const char* replacement = "[ParaConf]\ntype replaced\n";
  WriteFile("fit.kgs", replacement);
  WriteFile("data/fit.kgs", replacement);
  WriteFile("data/run.kgs", "zave.paramwks(Beside)\nrun.section(fit.kgs, ParaConf)\n");
  EXPECT_EQ(Run("zave.paramwks()"), "");
  EXPECT_THAT(Texts("Parameters_Name"), ElementsAre("a", "b"));
  core.Script().RunFile("data/run.kgs");
  EXPECT_EQ(TakeLog(), "replaced\n");
  EXPECT_THAT(Texts("Beside_Name"), ElementsAre("a", "b"));
  EXPECT_EQ(Run("run.section(fit.kgs, ParaConf)"), "replaced\n");
}

TEST_F(Output, GoesToTheChosenGraph) {
  FitLine();
  EXPECT_EQ(Number("zave.output(Nowhere)"), 1);
  Run("win -t plot; zave.output(Graph2); win -a S; zave.fit(1)");
  EXPECT_EQ(Run("type %H") + Plots(), "Graph2\nZAVE1_B\n");
  EXPECT_EQ(Number("zave.output(Graph1)"), 3);
}

}  // namespace
}  // namespace kavolt::test
