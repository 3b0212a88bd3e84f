// Nonlinear regression through the fitter, with each model as a user's formula.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "problem.h"

namespace kavolt::accuracy {
namespace {

constexpr double kSolvedDigits = 4;
constexpr int kAllowedMisses = 2;
constexpr double kMeanMark = 7.5;
constexpr double kCertifiedDigits = 11;

// The numbers on a parameter's line.
enum Field { kFirstStart, kSecondStart, kCertifiedValue, kCertifiedError };
using Parameters = std::vector<std::vector<double>>;

Parameters ParametersOf(const Problem& problem) {
  for (Parameters all;;) {
    auto numbers = problem.NumbersAfter(fmt::format("b{} ", all.size() + 1));
    if (numbers.size() <= kCertifiedError) return all;
    all.push_back(std::move(numbers));
  }
}

struct Model {
  bool isOfLogarithm;
  std::string expression;
};

// The files write "y = ... + e" in Fortran's manner, on one line or several.
Model ModelOf(const Problem& problem) {
  std::string header;
  for (const std::string& line : problem.header) header += line + ' ';
  std::smatch match;
  if (!std::regex_search(header, match, std::regex(R"(Model:.*? (y|log\[y\]) += (.*?)\+ *e )"))) {
    throw std::runtime_error(problem.name + " gives no model");
  }
  std::string text = match[2];
  for (const auto& [from, to] : {std::pair{R"(\*\*)", "^"},
                                 {R"(\[)", "("},
                                 {R"(\])", ")"},
                                 {"arctan", "atan"},
                                 {R"(\bx1?\b)", "u1"},
                                 {R"(\bx(\d))", "u$1"}}) {
    text = std::regex_replace(text, std::regex(from), to);
  }
  return {match[1] != "y", text};
}

void Define(const Model& model, std::size_t parameters, std::size_t predictors) {
  std::string names, variables;
  for (std::size_t i = 1; i <= parameters; ++i) names += fmt::format("b{} ", i);
  for (std::size_t i = 1; i <= predictors; ++i) variables += fmt::format("u{}=\n", i);
  test::WriteFile("Model.fdf",
                  fmt::format("[GENERAL INFORMATION]\nFunction Name=Model\n"
                              "Number Of Parameters={}\n"
                              "Number Of Independent Variables={}\n"
                              "Number Of Dependent Variables=1\n"
                              "[FITTING PARAMETERS]\nNames={}\n[FORMULA]\n{}\n"
                              "[INDEPENDENT VARIABLES]\n{}[DEPENDENT VARIABLES]\ny=\n",
                              parameters, predictors, names, model.expression, variables));
}

struct Digits {
  double values = kCertifiedDigits;  // of the worst parameter
  double errors = kCertifiedDigits;
  int iterations = 0;
};

Digits Fit(Problem problem, const Parameters& parameters, Field start) {
  const Model model = ModelOf(problem);
  if (model.isOfLogarithm) {
    for (double& y : problem.columns[0]) y = std::log(y);
  }
  test::Session session;
  problem.Load(session);
  Define(model, parameters.size(), problem.columns.size() - 1);
  session.Run("zave.addfunc(NIST, Model.fdf); zave.func$ = Model; zave.y1$ = S_Y");
  for (std::size_t i = 1; i < problem.columns.size(); ++i) {
    session.Run(fmt::format("zave.x{0}$ = S_X{0}", i));
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    session.Run(fmt::format("zave.p{} = {}", i + 1, parameters[i][start]));
  }
  session.Run(R"(zave.tolerance = 1e-15; zave.derivstep = 1e-7; zave.maxiter = 20000
                 zave.chisqrerr = 1; zave.msgprompt = 0; try zave.iterate(20000))");

  Digits digits{.iterations = static_cast<int>(session.Number("zave.niter"))};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto agreement = [&](char member, Field field) {
      return AgreeingDigits(session.Number(fmt::format("zave.{}{}", member, i + 1)),
                            parameters[i][field]);
    };
    digits.values = std::min(digits.values, agreement('p', kCertifiedValue));
    digits.errors = std::min(digits.errors, agreement('e', kCertifiedError));
  }
  return digits;
}

}  // namespace

bool CheckNonlinear(const std::vector<Problem>& problems) {
  int runs = 0, misses = 0;
  double sum = 0;
  for (const Problem& problem : problems) {
    if (!problem.Mentions("Nonlinear Least Squares")) continue;
    if (runs == 0) {
      fmt::print("\n{:<12}{:>14}{:>14}{:>12}\n", "digits of", "parameters", "errors", "iterations");
    }
    // The mark is set for the problems of one predictor; the others are shown beside them.
    const bool counts = problem.columns.size() == 2;
    std::vector<Digits> fits;
    CheckOrSkip(problem, [&] {
      for (const Field start : {kFirstStart, kSecondStart}) {
        fits.push_back(Fit(problem, ParametersOf(problem), start));
      }
      return true;
    });
    for (std::size_t start = 0; start < fits.size() && fits.size() == 2; ++start) {
      const Digits& digits = fits[start];
      const bool isSolved = digits.values >= kSolvedDigits;
      fmt::print("{:<10}{:<2}{:>14.1f}{:>14.1f}{:>12}  {}{}\n", problem.name, start + 1,
                 digits.values, digits.errors, digits.iterations, isSolved ? "ok" : "missed",
                 counts ? "" : " (not counted)");
      if (!counts) continue;
      ++runs;
      misses += !isSolved;
      sum += digits.values;
    }
  }
  if (runs == 0) return true;
  const bool passed = misses <= kAllowedMisses && sum / runs >= kMeanMark;
  fmt::print(
      "{} of {} one-predictor runs reach {} digits ({} may miss); mean {:.2f} digits ({} needed)  "
      "{}\n",
      runs - misses, runs, kSolvedDigits, kAllowedMisses, sum / runs, kMeanMark,
      passed ? "ok" : "FAILED");
  return passed;
}

}  // namespace kavolt::accuracy
