// The cost of one evaluation of a user's formula, in each form, against the same built-in function.

#include <fmt/core.h>

#include "comparison.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 200'000;
constexpr char kGauss[] = "y0 + A/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)";

// No iterations: one pass that evaluates the function on every row.
void EvaluateRows(benchmark::State& state, test::Session& session, std::string_view function) {
  std::vector<double> x(kRows);
  for (int i = 0; i < kRows; ++i) x[i] = 10.0 * i / kRows;
  session.SetColumn("S_X", x);
  session.SetColumn("S_Y", x);
  session.Run(
      fmt::format("zave.func$ = {}; zave.y1$ = S_Y; zave.x1$ = S_X; zave.nofitcurve = 1;"
                  "y0 = 1; xc = 5; w = 2; A = 3",
                  function));
  for (auto _ : state) session.Run("zave.iterate(0)");
}

void BuiltIn(benchmark::State& state) {
  test::Session session;
  EvaluateRows(state, session, "Gauss");
}

Measurement Formula(std::string_view form, bool compiled = false) {
  return [=](benchmark::State& state) {
    test::Session session;
    test::WriteFile("Mine.fdf",
                    fmt::format("[GENERAL INFORMATION]\nFunction Name=Mine\nFunction Form={}\n"
                                "Number Of Parameters=4\nNumber Of Independent Variables=1\n"
                                "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\n"
                                "Names=y0,xc,w,A\n[FORMULA]\n{}{}\n[INDEPENDENT VARIABLES]\nx=\n"
                                "[DEPENDENT VARIABLES]\ny=\n[COMPILE FUNCTION]\nCompile={:d}\n",
                                form, form == "Expression" ? "" : "y = ", kGauss, compiled));
    session.Run("zave.addfunc(Mine, Mine.fdf)");
    EvaluateRows(state, session, "Mine");
  };
}

const Comparison kExpression("formula: Expression", Formula("Expression"), "built-in Gauss",
                             BuiltIn, 4);
const Comparison kEquations("formula: Equations", Formula("Equations"), "built-in Gauss", BuiltIn,
                            4);
const Comparison kScript("formula: Y-Script", Formula("Y-Script"), "built-in Gauss", BuiltIn, 4);
const Comparison kCompiled("formula: Kavolt C", Formula("Equations", true), "built-in Gauss",
                           BuiltIn, 4);

}  // namespace
}  // namespace kavolt::bench
