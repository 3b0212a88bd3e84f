// Summary statistics and linear regression, through the statistics object.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "problem.h"

namespace kavolt::accuracy {
namespace {

constexpr int kHighestOrder = 9;

bool PrintRow(const Problem& problem, double first, double second, double mark, bool passed) {
  fmt::print("{:<12}{:>14.1f}{:>14.1f}{:>8.1f}  {}\n", problem.name, first, second, mark,
             passed ? "ok" : "FAILED");
  return passed;
}

void PrintHeading(std::string_view first, std::string_view second) {
  fmt::print("\n{:<12}{:>14}{:>14}{:>8}\n", "digits of", first, second, "needed");
}

// Reading the data rounds each value, and a result cannot be asked to be better than that.
double AttainableDigits(const std::vector<double>& values, double result) {
  constexpr double kAtMost = 14;
  const auto [lowest, highest] = std::ranges::minmax(values);
  const double rounding = std::max(-lowest, highest) * std::numeric_limits<double>::epsilon() / 2;
  return std::min(kAtMost, std::log10(std::fabs(result) / rounding));
}

struct Parameter {
  std::string value;  // the members that hold it
  std::string error;
  std::vector<double> certified;
};

// Longley and the Wampler problems are nearly collinear; double-precision QR gets 6 to 13 digits.
double CoefficientMark(const Problem& problem) {
  return problem.name == "Longley" || problem.name.starts_with("Wampler") ? 10 : 12;
}

// The number of regressors, or the order of the polynomial.
int OrderOf(const Problem& problem) {
  int order = 0;
  while (!problem.NumbersAfter(fmt::format("B{} ", order + 1)).empty()) ++order;
  return order;
}

// A polynomial beyond the highest order must be refused, and not fitted to fewer terms.
bool PrintRefusal(const Problem& problem, test::Session& session, int order) {
  constexpr std::string_view kRefusal = "error 606";
  const std::string error =
      session.ErrorOf(fmt::format("stat.data$ = S_Y; stat.pr.order = {}; stat.pr()", order));
  const bool passed = error.find(kRefusal) != error.npos;
  fmt::print("{:<12}  order {} refused with {}  {}\n", problem.name, order, kRefusal,
             passed ? "ok" : "FAILED");
  return passed;
}

// Runs the regression that fits the problem.
std::vector<Parameter> Regress(const Problem& problem, test::Session& session, int order) {
  const bool hasIntercept = !problem.NumbersAfter("B0 ").empty();
  const std::string method = problem.columns.size() > 2 ? "mr" : order > 1 ? "pr" : "lr";
  session.Run(fmt::format(R"(stat.chisqrerr = 1; stat.data$ = S_Y; stat.pr.order = {0}
                             stat.worksheet$ = S; stat.mr.ydata$ = Y
                             for (i=1; i<={0}; i+=1) stat.mr.xdata$(i)$ = X$(i)
                             stat.{1}({2}))",
                          order, method, hasIntercept ? "" : "z"));

  std::vector<Parameter> parameters;
  for (int j = hasIntercept ? 0 : 1; j <= order; ++j) {
    const std::string member = fmt::format("stat.{}.{}", method, j == 0 ? 'a' : 'b');
    const std::string index = j == 0 || method == "lr" ? "" : std::to_string(j);
    parameters.push_back(
        {member + index, member + "se" + index, problem.NumbersAfter(fmt::format("B{} ", j))});
  }
  return parameters;
}

}  // namespace

bool CheckUnivariate(const std::vector<Problem>& problems) {
  PrintHeading("mean", "deviation");
  bool passed = true;
  for (const Problem& problem : problems) {
    if (!problem.Mentions("Univariate")) continue;
    passed &= CheckOrSkip(problem, [&] {
      test::Session session;
      problem.Load(session);
      session.Run("stat.ds.data$ = S_Y; stat.ds()");
      const double mean = problem.Certified("Sample Mean");
      const double deviation = problem.Certified("Sample Standard Deviation");
      const double meanDigits = AgreeingDigits(session.Number("stat.ds.mean"), mean);
      const double deviationDigits = AgreeingDigits(session.Number("stat.ds.sd"), deviation);
      const double mark = AttainableDigits(problem.columns[0], deviation);
      return PrintRow(
          problem, meanDigits, deviationDigits, mark,
          meanDigits >= AttainableDigits(problem.columns[0], mean) && deviationDigits >= mark);
    });
  }
  return passed;
}

bool CheckLinear(const std::vector<Problem>& problems) {
  PrintHeading("coefficients", "their errors");
  bool passed = true;
  for (const Problem& problem : problems) {
    if (!problem.Mentions("Linear Least Squares")) continue;
    passed &= CheckOrSkip(problem, [&] {
      test::Session session;
      problem.Load(session);
      const int order = OrderOf(problem);
      if (order > kHighestOrder) return PrintRefusal(problem, session, order);
      const std::vector<Parameter> parameters = Regress(problem, session, order);
      double values = INFINITY, errors = INFINITY;
      for (const auto& [value, error, certified] : parameters) {
        values = std::min(values, AgreeingDigits(session.Number(value), certified.at(0)));
        errors = std::min(errors, AgreeingDigits(session.Number(error), certified.at(1)));
      }
      const double mark = CoefficientMark(problem);
      return PrintRow(problem, values, errors, mark, values >= mark);
    });
  }
  return passed;
}

}  // namespace kavolt::accuracy
